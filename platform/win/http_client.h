#pragma once
#include <string>
#include <vector>

namespace kz {

// WinHTTP time-outs in milliseconds.
struct HttpTimeouts {
    int resolve, connect, send, receive;
};
// The shared session serves the map tiles (short waits), a per-call session the AI requests.
inline constexpr HttpTimeouts kSharedHttpTimeouts{10000, 10000, 15000, 30000};
inline constexpr HttpTimeouts kPerCallHttpTimeouts{15000, 15000, 30000, 180000};

// A body longer than this is a failed request, never a cut one taken for the whole.
inline constexpr size_t kHttpResponseLimit = 8000000;

inline constexpr const char* kHttpUserAgent = "Gardelmoran3D/0.28.0";

// One synchronous HTTP or HTTPS request (method "GET" or "POST"). True exactly when a complete
// response with a status 200..299 arrived. The body is appended to response; on a non-2xx status
// it stays there so callers can show the service's own error text; on any other failure nothing
// is appended. error is replaced only on failure; status (when given) is 0 until a status line
// was read. shared picks the process-wide session; otherwise a session is opened for this call,
// with timeouts when given (else kPerCallHttpTimeouts).
//
// A header line holding a line break is refused. HTTPS allows TLS 1.2 and later only. A request carrying a service key (see carriesServiceKey)
// is refused over plain http unless the host is the loopback interface.
bool httpRequest(const std::string& method, const std::string& url, const std::vector<std::string>& headerLines,
                 const std::string& body, std::string& response, std::string& error, int* status, bool shared,
                 const HttpTimeouts* timeouts = nullptr);

// True when a header or the URL query carries a secret: a header named Authorization,
// Proxy-Authorization or Cookie or whose name holds "key", "token" or "secret"; a query parameter
// key, apikey, api_key, api-key, token, access_token or subscription-key (names ignoring case).
bool carriesServiceKey(const std::vector<std::string>& headerLines, const std::string& url);

// localhost, 127.0.0.0/8 and ::1 (with or without brackets).
bool isLoopbackHost(const std::string& host);

} // namespace kz
