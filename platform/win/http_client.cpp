#include "platform/win/http_client.h"

#include "platform/win/text_convert.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kz {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

struct Handle {
    HINTERNET h = nullptr;
    explicit Handle(HINTERNET handle) : h(handle) {}
    ~Handle() {
        if (h) WinHttpCloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

struct Session {
    HINTERNET handle = nullptr;
    // The session could be limited to TLS 1.2 and later; without that no HTTPS request is sent.
    bool tlsRestricted = false;
    int receiveMs = 0;
    int totalMs = 0;
};

// Sessions are asynchronous so that a request can be abandoned at its deadline: closing the
// handle of a synchronous request from another thread is a race.
Session openSession(const HttpTimeouts& t) {
    Session s;
    s.handle = WinHttpOpen(toWide(kHttpUserAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (!s.handle) return s;
    WinHttpSetTimeouts(s.handle, t.resolve, t.connect, t.send, t.receive);
    s.receiveMs = t.receive;
    s.totalMs = t.total;
    // Systems that do not know TLS 1.3 refuse the whole option with it; TLS 1.2 alone then.
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    s.tlsRestricted = WinHttpSetOption(s.handle, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    if (!s.tlsRestricted) {
        protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        s.tlsRestricted = WinHttpSetOption(s.handle, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    }
    return s;
}

const Session& sharedSession() {
    // Made once, also when several tile workers ask at the same time; a failure stays for the run.
    static const Session session = openSession(kSharedHttpTimeouts);
    return session;
}

using Clock = std::chrono::steady_clock;

// What the callbacks of one request report to the thread waiting for it. It lives until WinHTTP
// says the request handle is gone, so an operation abandoned at the deadline still completes
// into live memory, its read buffer included.
struct Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    DWORD completed = 0; // the completion seen for the operation under way, 0 while none
    DWORD error = 0;     // with WINHTTP_CALLBACK_STATUS_REQUEST_ERROR
    DWORD bytes = 0;     // available or read
    std::vector<char> buffer;
    // The request's headers and body, which WinHTTP may still read after a deadline.
    std::wstring headers;
    std::string body;

    void arm() {
        std::lock_guard<std::mutex> lock(mutex);
        completed = error = bytes = 0;
    }
    // The completion of the operation just started, 0 when the deadline came first.
    DWORD await(Clock::time_point deadline) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_until(lock, deadline, [this] { return completed != 0; }) ? completed : 0;
    }
    DWORD count() {
        std::lock_guard<std::mutex> lock(mutex);
        return bytes;
    }
};

void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
    auto* holder = reinterpret_cast<std::shared_ptr<Exchange>*>(context);
    if (!holder) return;
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        delete holder; // the last call for this handle
        return;
    }
    Exchange& x = **holder;
    std::lock_guard<std::mutex> lock(x.mutex);
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE: x.bytes = info ? *static_cast<DWORD*>(info) : 0; break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: x.bytes = length; break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        x.error = info ? static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError : ERROR_WINHTTP_INTERNAL_ERROR;
        break;
    default: return;
    }
    x.completed = status;
    x.changed.notify_all();
}

// Hands the request's callbacks to the exchange; the context value is 0 when that failed.
DWORD_PTR watch(HINTERNET request, const std::shared_ptr<Exchange>& exchange) {
    if (WinHttpSetStatusCallback(request, onStatus,
                                 WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                                 0) == WINHTTP_INVALID_STATUS_CALLBACK)
        return 0;
    auto* holder = new std::shared_ptr<Exchange>(exchange);
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(holder);
    if (!WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context)) {
        delete holder;
        return 0;
    }
    return context;
}

enum class Step { done, failed, late };

// Starts one asynchronous operation and waits for it until the deadline; failure gets the error.
template <class Start> Step step(Exchange& x, Clock::time_point deadline, DWORD& failure, Start start) {
    x.arm();
    if (!start()) {
        failure = GetLastError();
        return Step::failed;
    }
    const DWORD completed = x.await(deadline);
    if (completed == 0) return Step::late;
    if (completed == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
        std::lock_guard<std::mutex> lock(x.mutex);
        failure = x.error;
        return Step::failed;
    }
    return Step::done;
}

// Content-Length as sent, or -1 when there is none or it is not a number.
long long contentLength(HINTERNET request) {
    wchar_t text[32] = {};
    DWORD size = sizeof text;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                             WINHTTP_NO_HEADER_INDEX))
        return -1;
    long long n = 0;
    int digits = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L' ') continue;
        if (*p < L'0' || *p > L'9' || ++digits > 18) return -1;
        n = n * 10 + (*p - L'0');
    }
    return digits ? n : -1;
}

} // namespace

bool isLoopbackHost(const std::string& host) {
    std::string h = lower(host);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    if (h == "localhost" || h == "::1" || h == "0:0:0:0:0:0:0:1") return true;
    // 127.x.y.z with four decimal parts of at most three digits.
    if (h.rfind("127.", 0) != 0) return false;
    int parts = 2, digits = 0;
    for (size_t i = 4; i < h.size(); ++i) {
        if (h[i] == '.') {
            if (!digits) return false;
            ++parts;
            digits = 0;
        } else if (h[i] >= '0' && h[i] <= '9' && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 4 && digits > 0;
}

bool carriesServiceKey(const std::vector<std::string>& headerLines, const std::string& url) {
    for (const std::string& line : headerLines) {
        const size_t colon = line.find(':');
        const std::string name = lower(trim(line.substr(0, colon)));
        if (name == "authorization" || name == "proxy-authorization" || name == "cookie" ||
            name.find("key") != std::string::npos || name.find("token") != std::string::npos ||
            name.find("secret") != std::string::npos)
            return true;
    }
    const size_t query = url.find('?');
    if (query == std::string::npos) return false;
    const size_t fragment = url.find('#', query);
    const std::string params =
        lower(url.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1));
    size_t at = 0;
    while (at <= params.size()) {
        size_t end = params.find('&', at);
        if (end == std::string::npos) end = params.size();
        const std::string pair = params.substr(at, end - at);
        const std::string name = pair.substr(0, pair.find('='));
        for (const char* secret : {"key", "apikey", "api_key", "api-key", "token", "access_token", "subscription-key"})
            if (name == secret) return true;
        at = end + 1;
    }
    return false;
}

bool httpRequest(const std::string& method, const std::string& url, const std::vector<std::string>& headerLines,
                 const std::string& body, std::string& response, std::string& error, int* status, bool shared,
                 const HttpTimeouts* timeouts) {
    if (status) *status = 0;

    const std::wstring wideUrl = toWide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Non-zero lengths with no buffers: the parts are pointed to inside wideUrl.
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (wideUrl.empty() || !WinHttpCrackUrl(wideUrl.c_str(), DWORD(wideUrl.size()), 0, &parts) || !parts.lpszHostName ||
        parts.dwHostNameLength == 0 ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        error = "endereco invalido";
        return false;
    }
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::string hostText = toUtf8(host);
    std::wstring object = parts.lpszUrlPath && parts.dwUrlPathLength
        ? std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength)
        : std::wstring(L"/");
    if (parts.lpszExtraInfo && parts.dwExtraInfoLength) object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    const bool loopback = isLoopbackHost(hostText);
    const bool keyed = carriesServiceKey(headerLines, url);
    if (keyed && !secure && !loopback) {
        error = "chave de acesso nao e enviada sem criptografia: use https (" + hostText + ")";
        return false;
    }
    for (const std::string& line : headerLines)
        if (line.find_first_of("\r\n") != std::string::npos) {
            // A line break inside a header would smuggle in headers of its own.
            error = "cabecalho invalido na requisicao a " + hostText;
            return false;
        }
    if (body.size() > 0xFFFFFFFFu) {
        error = "corpo da requisicao grande demais";
        return false;
    }

    Session own;
    if (!shared) own = openSession(timeouts ? *timeouts : kPerCallHttpTimeouts);
    Handle ownHandle(own.handle);
    const Session& session = shared ? sharedSession() : own;
    if (!session.handle) {
        error = "WinHTTP indisponivel";
        return false;
    }
    if (secure && !session.tlsRestricted) {
        error = "TLS 1.2 indisponivel neste computador (" + hostText + ")";
        return false;
    }

    Handle connection(WinHttpConnect(session.handle, host.c_str(), parts.nPort, 0));
    const std::wstring verb = toWide(method);
    Handle request(connection.h
                       ? WinHttpOpenRequest(connection.h, verb.c_str(), object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                            WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0)
                       : nullptr);
    if (!connection.h || !request.h) {
        error = "nao foi possivel conectar a " + hostText;
        return false;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(session.totalMs);
    const std::string late = "tempo esgotado na requisicao a " + hostText;
    const auto exchange = std::make_shared<Exchange>();
    Exchange& x = *exchange;
    DWORD_PTR context = watch(request.h, exchange);
    if (!context) {
        error = "WinHTTP indisponivel";
        return false;
    }
    // The receive time-out also bounds the wait for the response head, which some WinHTTP
    // implementations keep as a separate, unbounded setting.
    DWORD receiveMs = DWORD(session.receiveMs);
    WinHttpSetOption(request.h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &receiveMs, sizeof receiveMs);
    if (loopback) {
        // A local server (a model server on this machine, a test) is never reached through a proxy.
        WINHTTP_PROXY_INFO direct{WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr};
        WinHttpSetOption(request.h, WINHTTP_OPTION_PROXY, &direct, sizeof direct);
    }
    if (keyed) {
        // WinHTTP sends the request's own headers again to wherever a redirect points, the key with
        // them: a keyed request goes to the address it names or nowhere.
        DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
        DWORD disable = WINHTTP_DISABLE_REDIRECTS;
        const bool noPolicy = WinHttpSetOption(request.h, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
        const bool disabled = WinHttpSetOption(request.h, WINHTTP_OPTION_DISABLE_FEATURE, &disable, sizeof disable);
        if (!noPolicy && !disabled) {
            error = "nao foi possivel impedir redirecionamentos na requisicao a " + hostText;
            return false;
        }
    }

    std::wstring& headers = x.headers;
    for (const std::string& line : headerLines) {
        headers += toWide(line);
        headers += L"\r\n";
    }
    x.body = body;
    void* data = x.body.empty() ? WINHTTP_NO_REQUEST_DATA : x.body.data();
    const DWORD dataSize = DWORD(x.body.size());
    DWORD failure = 0;
    Step done = step(x, deadline, failure, [&] {
        return headers.empty()
            ? WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, dataSize, dataSize, context)
            : WinHttpSendRequest(request.h, headers.c_str(), DWORD(-1), data, dataSize, dataSize, context);
    });
    if (done == Step::done)
        done = step(x, deadline, failure, [&] { return WinHttpReceiveResponse(request.h, nullptr); });
    if (done != Step::done) {
        error = done == Step::late ? late : "sem conexao com " + hostText + " (erro " + std::to_string(failure) + ")";
        return false;
    }

    DWORD code = 0, codeSize = sizeof code;
    WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &code, &codeSize, WINHTTP_NO_HEADER_INDEX);
    if (status) *status = int(code);
    if (keyed && code >= 300 && code <= 399 && code != 304) {
        error = "redirecionamento recusado: a chave de acesso nao segue para outro endereco (HTTP " +
            std::to_string(code) + " de " + hostText + ")";
        return false;
    }
    const long long announced = (code == 204 || code == 304) ? -1 : contentLength(request.h);

    const size_t start = response.size();
    auto failBody = [&](std::string message) {
        response.resize(start);
        error = std::move(message);
        return false;
    };
    auto incomplete = [&](Step s) {
        return failBody(
            s == Step::late ? late : "resposta incompleta de " + hostText + " (erro " + std::to_string(failure) + ")");
    };
    for (;;) {
        done = step(x, deadline, failure, [&] { return WinHttpQueryDataAvailable(request.h, nullptr); });
        if (done != Step::done) return incomplete(done);
        const DWORD available = x.count();
        if (available == 0) break;
        // No operation is under way here, so the exchange's buffer may be resized.
        const DWORD chunk = std::min<DWORD>(available, 1u << 20);
        x.buffer.resize(chunk);
        done = step(x, deadline, failure, [&] { return WinHttpReadData(request.h, x.buffer.data(), chunk, nullptr); });
        if (done != Step::done) return incomplete(done);
        const DWORD read = std::min(x.count(), chunk);
        response.append(x.buffer.data(), read);
        if (read == 0) break;
        if (response.size() - start > kHttpResponseLimit)
            return failBody("resposta de " + hostText + " maior que o limite de " + std::to_string(kHttpResponseLimit) +
                            " bytes");
    }
    const size_t got = response.size() - start;
    if (announced >= 0 && (unsigned long long)announced != got)
        return failBody("resposta incompleta de " + hostText + " (" + std::to_string(got) + " de " +
                        std::to_string(announced) + " bytes)");
    if (code < 200 || code > 299) {
        error = "HTTP " + std::to_string(code);
        return false;
    }
    return true;
}

} // namespace kz
