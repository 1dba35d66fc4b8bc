#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

enum class WebError { None, Network, Http, Timeout, Aborted };
const char* ToString(WebError e);

class WebRequests;
struct WebTransfer;

// One HTTP(S) or file:// request. It runs on the download thread; what the game reads of it
// changes only when the main thread polls, once a frame, and the completion callback runs there.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Post };

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/octet-stream");
    ~WebRequest();

    // Header names and values with line breaks are refused (a warning; the header is dropped).
    WebRequest& SetHeader(std::string name, std::string value);
    WebRequest& SetTimeout(double seconds);       // the whole request; 0 = none
    WebRequest& SetStallTimeout(double seconds);  // no bytes for this long; 0 = none
    WebRequest& SetMaxResponseBytes(uint64_t bytes);
    // The body streams into this file (made or replaced) instead of memory; data() stays empty.
    WebRequest& SetOutputFile(std::filesystem::path path);
    const std::filesystem::path& outputFile() const { return _outputPath; }
    // SHA-256 (hex) of what went into the output file, taken on the download thread.
    const std::string& outputSha256() const { return _outputSha256; }
    // Runs off the main thread once the body is whole in the output file (given the file and
    // its SHA-256), before the request is handed to the game; what it returns (empty: the file
    // passed) is fileCheckFailure(). It must touch no game state. Only with an output file.
    using FileCheck = std::function<std::string(const std::filesystem::path& file, const std::string& sha256)>;
    WebRequest& SetFileCheck(FileCheck check);
    bool isFileChecked() const { return _fileChecked; }
    const std::string& fileCheckFailure() const { return _fileCheckFailure; }
    WebRequest& OnComplete(std::function<void(WebRequest&)> fn);

    // Starts it on the current engine's download thread. A request is sent once.
    void Send();
    // Ends it as aborted at once; the completion callback follows at the next poll.
    void Abort();

    const std::string& url() const { return _url; }
    Method method() const { return _method; }
    bool isSent() const { return _sent; }
    bool isDone() const { return _done; }
    WebError error() const { return _error; }
    const std::string& errorText() const { return _errorText; }
    bool isHttpError() const { return _error == WebError::Http; }
    bool isNetworkError() const { return _error == WebError::Network || _error == WebError::Timeout || _error == WebError::Aborted; }
    long status() const { return _status; }  // 0 for schemes without one (file://)
    float progress() const;
    uint64_t bytesReceived() const { return _received; }
    uint64_t bytesExpected() const { return _expected; }  // 0 when unknown
    const std::string& data() const { return _data; }
    std::string TakeData() { return std::move(_data); }

    static constexpr uint64_t kDefaultMaxResponseBytes = 512ull << 20;

private:
    friend class WebRequests;
    WebRequest(std::string url, Method method);
    void Finish(WebError error, std::string text);

    std::string _url;
    Method _method;
    std::string _body;
    std::vector<std::pair<std::string, std::string>> _headers;
    double _timeout = 0, _stall = 0;
    uint64_t _maxBytes = kDefaultMaxResponseBytes;
    std::filesystem::path _outputPath;
    std::string _outputSha256;
    FileCheck _fileCheck;
    bool _fileChecked = false;
    std::string _fileCheckFailure;
    std::function<void(WebRequest&)> _onComplete;

    bool _sent = false, _done = false, _callbackDue = false;
    WebError _error = WebError::None;
    std::string _errorText;
    long _status = 0;
    uint64_t _received = 0, _expected = 0;
    std::string _data;

    WebRequests* _service = nullptr;
    std::shared_ptr<WebTransfer> _transfer;
};

// Strips the query and credentials from a URL for log lines.
std::string UrlForLog(std::string_view url);

}  // namespace rt
