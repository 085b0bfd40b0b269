/*
 * Sends one mail over SMTP with libcurl and blocks until the transfer ends. Send checks the
 * settings and the message before it creates a handle, then formats the mail into an Upload that
 * curl drains through ReadUpload. During the transfer curl also calls CheckCancel, which can stop
 * it, and KeepServerReply, which stores the reply used to explain a failure. These callbacks hold
 * pointers to Send's locals and the caller's flag, which must stay alive until the transfer is
 * over. Transfer errors pass through Scrub before they are returned.
 */
#include "engine/net/SmtpClient.h"

#include "engine/net/MailText.h"

#include <algorithm>
#include <curl/curl.h>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace ih {

namespace {

struct Upload {
    std::string data;
    size_t offset = 0;
};

// curl calls this repeatedly, with size * count as the room in its buffer. The 0 returned once
// `offset` reaches the end tells it the upload is complete.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    size_t n = std::min(size * count, u->data.size() - u->offset);
    std::copy_n(u->data.data() + u->offset, n, buffer);
    u->offset += n;
    return n;
}

// Keeps the server's last reply line. Only what the server says is looked at: what we send
// (the login among it) is never read here.
int KeepServerReply(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN) return 0;
    // The data has no terminating zero, so its length has to be passed.
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty()) *static_cast<std::string*>(user) = line;
    return 0;
}

// A non-zero return makes curl abort, and curl_easy_perform then returns an error code. A null
// `cancel` means the send cannot be cancelled.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Two random 64-bit numbers of 16 hex digits each make 33 characters with the dot, which fits
// `buf`. The generator is shared, so the lock keeps sends on different threads from stepping it at
// once.
std::string MessageToken() {
    static std::mutex m;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard lock(m);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx.%016llx", (unsigned long long)rng(), (unsigned long long)rng());
    return buf;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::string SmtpClient::Scrub(std::string text, const SmtpSettings& settings) {
    const auto mask = [&](const std::string& secret) {
        if (secret.empty()) return;
        // The search resumes after the three stars; otherwise a password of "*" would be found in
        // its own mask without end.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    };
    mask(settings.password);
    // An AUTH PLAIN token is the base64 of a zero byte, the user, a zero byte and the password.
    // The zeros are built as one-character strings because a plain C string would end at them.
    mask(
        mailtext::Base64(std::string(1, '\0') + settings.mailbox + std::string(1, '\0') + settings.password));
    return text;
}

MailResult SmtpClient::Send(const SmtpSettings& settings, const MailMessage& message,
                            const std::atomic<bool>* cancel) {
    MailResult result;
    if (std::string p = settings.Problem(); !p.empty()) {
        result.error = p;
        return result;
    }
    if (std::string p = message.Problem(); !p.empty()) {
        result.error = "the mail cannot be built: " + p;
        return result;
    }
    InitCurlOnce();

    // The system's trust store stays in force; an extra CA file adds to it rather than replacing it.
    std::string caBundle;
    if (!settings.caFile.empty()) {
        std::string extra;
        if (!ReadFile(settings.caFile, extra)) {
            result.error = "the mail CA file " + settings.caFile + " cannot be read";
            return result;
        }
        // The blob set below takes the place of curl's default CA file, so that file's text has to
        // be part of it. The line break keeps its last line from running into the first line of
        // the extra file.
        if (const char* system = curl_version_info(CURLVERSION_NOW)->cainfo) ReadFile(system, caBundle);
        caBundle += "\n" + extra;
    }

    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the mail client could not start";
        return result;
    }
    std::string host = settings.host;
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    const std::string url = "smtp://" + host + ":" + std::to_string(settings.port);
    // The envelope sender is the account, whatever address the message's From header shows.
    const std::string sender = "<" + settings.mailbox + ">";
    // curl keeps a pointer to this list rather than a copy, so it is freed after the transfer.
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
    Upload upload{message.Format(std::time(nullptr), MessageToken())};
    std::string lastReply;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // CURLUSESSL_ALL turns a server without STARTTLS into a failure, where CURLUSESSL_TRY would
    // carry on in the clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.empty()) {
        // With NOCOPY curl reads straight from caBundle, which must stay unchanged until the
        // transfer is over.
        curl_blob blob{caBundle.data(), caBundle.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(curl, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.mailbox.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(settings.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.timeoutMs));
    // Keeps curl from using signals for its timeouts, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // curl calls the progress function, and so CheckCancel, only while this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // The debug function is called only in verbose mode.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, KeepServerReply);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &lastReply);

    CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) {
        result.sent = true;
        return result;
    }
    // The buffer stays empty when curl has no detail to give, and the code's general text is used
    // then. A last reply such as "250 OK" is no refusal and is left out.
    std::string error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    // A refusal from the server tells the player more than the client's summary of it.
    if (!lastReply.empty() && (lastReply[0] == '4' || lastReply[0] == '5') &&
        error.find(lastReply) == std::string::npos)
        error += " (server: " + lastReply + ")";
    // Scrubbed after the reply is appended, since a server might echo part of the login.
    result.error = Scrub(std::move(error), settings);
    return result;
}

} // namespace ih
