#pragma once
#include <string>
#include <vector>

namespace kz {

// Time limits in milliseconds: WinHTTP's own for each operation, and one for the whole request
// (a server sending a byte now and then never lets an operation's limit run out).
struct HttpTimeouts {
    int resolve, connect, send, receive;
    int total;
};
// The shared session serves the map tiles (short waits), a per-call session the AI requests.
inline constexpr HttpTimeouts kSharedHttpTimeouts{10000, 10000, 15000, 30000, 60000};
inline constexpr HttpTimeouts kPerCallHttpTimeouts{15000, 15000, 30000, 180000, 300000};

// A body longer than this is a failed request, never a cut one taken for the whole.
inline constexpr size_t kHttpResponseLimit = 8000000;

inline constexpr const char* kHttpUserAgent = "Gardelmoran3D/0.28.0";

// One synchronous HTTP or HTTPS request (method "GET" or "POST"). True exactly when a complete
// response with a status 200..299 arrived. The body is appended to response; on a non-2xx status
// it stays there so callers can show the service's own error text; on any other failure nothing
// is appended. error is replaced only on failure; status (when given) is 0 until a status line
// was read. shared picks the process-wide session; otherwise a session is opened for this call,
// with timeouts when given (else kPerCallHttpTimeouts). A request not complete within its total
// limit fails with "tempo esgotado na requisicao a <host>" and appends nothing.
//
// A header line holding a line break is refused. HTTPS allows TLS 1.2 and later only. A request
// carrying a service key (see carriesServiceKey) is refused over plain http unless the host is the
// loopback interface, and never follows a redirect: WinHTTP would send the key headers again to
// the new address. A redirect answer to it fails with "redirecionamento recusado: ..." and appends
// nothing.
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
