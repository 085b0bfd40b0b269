"""A mail server on loopback for the mail tests, built on aiosmtpd.

    smtp_server.py DIR MODE LOGIN PASSWORD

Makes throw-away certificates in DIR (ca.pem signs the server's certificate for 127.0.0.1;
other_ca.pem is an unrelated authority), listens on a free port of 127.0.0.1 and writes the port to
DIR/port. MODE:
  starttls    STARTTLS offered and required; AUTH required, only after TLS, only for LOGIN/PASSWORD
  nostarttls  no STARTTLS; AUTH offered in the clear (a client must not use it)
  stall       accepts connections and never says anything
Every message received goes to DIR/mail-N.json (envelope, TLS, login, parsed headers and body);
every AUTH attempt is appended to DIR/auth.jsonl. The server ends when its stdin closes.
"""
import asyncio
import email
import email.policy
import json
import os
import ssl
import subprocess
import logging
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

OPENSSL = "/usr/bin/openssl"


def make_certs(d):
    def run(*args):
        subprocess.run([OPENSSL, *args], check=True, cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Ironhaul Test CA")
    run("req", "-x509", *ec, "-keyout", "other_ca.key", "-out", "other_ca.pem", "-days", "2", "-subj", "/CN=Other CA")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(d, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


def write_json(path, value):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        json.dump(value, f)
    os.replace(tmp, path)


class Recorder:
    def __init__(self, d, login, password):
        self.d, self.login, self.password, self.count = d, login, password, 0

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == self.login
              and auth_data.password.decode() == self.password)
        with open(os.path.join(self.d, "auth.jsonl"), "a") as f:
            login = auth_data.login.decode(errors="replace") if isinstance(auth_data, LoginPassword) else ""
            f.write(json.dumps({"mechanism": mechanism, "login": login, "ok": ok,
                                "tls": session.ssl is not None}) + "\n")
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        self.count += 1
        write_json(os.path.join(self.d, "mail-%d.json" % self.count), {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "authenticated": bool(session.authenticated),
            "login": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else "",
            "from": str(msg.get("From", "")),
            "to": str(msg.get("To", "")),
            "reply_to": str(msg.get("Reply-To", "")),
            "subject": str(msg.get("Subject", "")),
            "raw_headers": raw.split(b"\r\n\r\n", 1)[0].decode("ascii", "replace"),
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset() or "",
            "body": msg.get_content(),
            "raw": raw.decode("utf-8", "replace"),
        })
        return "250 OK"


class Silent(asyncio.Protocol):
    def connection_made(self, transport):
        self.transport = transport  # held open, never answered


def main():
    # aiosmtpd logs a warning about its own deprecated attribute on every login.
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    d, mode, login, password = sys.argv[1:5]
    make_certs(d)
    recorder = Recorder(d, login, password)
    if mode == "starttls":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(os.path.join(d, "server.pem"), os.path.join(d, "server.key"))
        factory = lambda: SMTP(recorder, hostname="ironhaul-test", tls_context=ctx, require_starttls=True,
                               auth_required=True, auth_require_tls=True, authenticator=recorder.authenticate)
    elif mode == "nostarttls":
        factory = lambda: SMTP(recorder, hostname="ironhaul-test", auth_required=True, auth_require_tls=False,
                               authenticator=recorder.authenticate)
    elif mode == "stall":
        factory = Silent
    else:
        sys.exit("unknown mode " + mode)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    with open(os.path.join(d, "port.tmp"), "w") as f:
        f.write(str(server.sockets[0].getsockname()[1]))
    os.replace(os.path.join(d, "port.tmp"), os.path.join(d, "port"))

    def stdin_readable():
        if not os.read(sys.stdin.fileno(), 4096):
            loop.stop()

    loop.add_reader(sys.stdin.fileno(), stdin_readable)
    loop.run_forever()


if __name__ == "__main__":
    main()
