// The process-wide holder of the current access token, read by the request
// pipeline and by every request or socket that sets its own bearer header.
// Filled at start-up from secure storage; never logged or shown.
#pragma once

#include <QString>
#include <optional>

class SessionTokenHolder
{
public:
    const std::optional<QString> &token() const { return m_token; }
    bool hasToken() const { return m_token.has_value() && !m_token->isEmpty(); }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }
    void clear() { m_token.reset(); }

private:
    std::optional<QString> m_token;
};
