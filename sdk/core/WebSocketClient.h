#pragma once
// A secure WebSocket client for the tournament notification socket. It speaks
// only wss: the server's certificate chain and its host name (or IP address)
// are always checked. The address carries the access token, so no message of
// this class ever repeats it. ApiUtil::WebSocketClient() makes one for callers;
// nothing in this tree connects it.
#include <chrono>
#include <memory>
#include <string>
#include <vector>


namespace TavroApiClient {

class WebSocketClient {
public:
    // Takes a "wss://host[:port]/path?query" address; any other form is an argument error.
    WebSocketClient(std::string url, std::vector<std::string> subProtocols);
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    const std::string& Url() const { return _url; }
    const std::string& Host() const { return _host; }
    const std::string& Port() const { return _port; }
    const std::string& Target() const { return _target; }
    bool IsOpen() const;

    // Trust this PEM file's authorities instead of the system's (private deployments, tests).
    void TrustCertificateAuthorities(std::string pemFile);
    // Limit of each connect, send, receive and close (30 s by default).
    void Timeout(std::chrono::milliseconds timeout) { _timeout = timeout; }

    // Each blocks the calling thread; failures throw base::IOException or base::TimeoutException.
    void Connect();
    void Send(const std::string& text);
    std::string Receive();  // the next text message
    void Close();

private:
    struct Impl;
    std::string _url, _host, _port, _target;
    std::vector<std::string> _subProtocols;
    std::string _caFile;
    std::chrono::milliseconds _timeout{30000};
    std::shared_ptr<Impl> _impl;
};

}  // namespace TavroApiClient
