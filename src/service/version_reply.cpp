#include "service/version_reply.h"

#include <string>

namespace kiro {

namespace {

constexpr std::size_t FIELD_MAX = 20;

class CByteCursor {
public:
    explicit CByteCursor(ReplyBytes bytes, std::size_t pos) : m_bytes(bytes), m_nPos(pos) {}
    char Peek() const
    {
        return m_nPos < m_bytes.size() ? static_cast<char>(m_bytes[m_nPos]) : '\0';
    }
    void Skip() { ++m_nPos; }

private:
    ReplyBytes m_bytes;
    std::size_t m_nPos;
};

// A zero byte copied into a field ends the text there.
WideText FieldText(const std::string& raw)
{
    return AsciiToWide(raw.substr(0, raw.find('\0')));
}

}  // namespace

CVersionReply ParseVersionReply(ReplyBytes reply)
{
    CByteCursor cursor(reply, REPLY_MAGIC_SIZE);
    std::string tool;
    while (tool.size() < FIELD_MAX && cursor.Peek() != ':') {
        tool += cursor.Peek();
        cursor.Skip();
    }
    cursor.Skip();  // the ':' or, after a full field, whatever stands there
    std::string system;
    for (char c = cursor.Peek(); system.size() < FIELD_MAX && c != '\0' && c != '\r' && c != '\n';
         c = cursor.Peek()) {
        system += c;
        cursor.Skip();
    }
    return CVersionReply{FieldText(tool), FieldText(system)};
}

}  // namespace kiro
