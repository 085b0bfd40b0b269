/*
 * Reads a whole file into a string through a replaceable backend, with a plain file stream as the
 * default. Read handles what every backend shares: rejecting folders, clearing the output and
 * wording the error. The backend is one unlocked global, so set it before loading starts.
 */
#include "engine/core/AssetReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace ih {

namespace {

bool StreamRead(const std::string& path, std::string& bytes, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot open it";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "read failed";
        return false;
    }
    return true;
}

AssetReader::Backend& Current() {
    static AssetReader::Backend b = nullptr;
    return b;
}

} // namespace

bool AssetReader::Read(const std::string& path, std::string& bytes, std::string* error) {
    bytes.clear();
    // Streams and SDL both "open" a folder and then fail in odd ways; say what it is.
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        if (error) *error = path + " is a folder, not a file";
        return false;
    }
    std::string reason;
    // A null backend means the stream reader, so SetBackend(nullptr) restores the default.
    Backend b = Current() ? Current() : &StreamRead;
    if (!b(path, bytes, reason)) {
        // The backend may have stored part of the file before failing; callers get an empty string
        // instead.
        bytes.clear();
        if (error) *error = "cannot read " + path + ": " + reason;
        return false;
    }
    return true;
}

void AssetReader::SetBackend(Backend backend) {
    Current() = backend;
}

AssetReader::Backend AssetReader::backend() {
    return Current();
}

} // namespace ih
