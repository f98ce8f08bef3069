// The two conversions of the content walks: an OBJECT IDENTIFIER's content to
// dotted decimal text, and a UTF8String's content to the ANSI code page. Both
// work in fixed 40-byte buffers and allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vl {

// Room for 39 characters and the terminating zero.
constexpr std::size_t kTextBufferSize = 40;

// Writes the dotted decimal text of an identifier ("2.5.4.3" for 55 04 03)
// into `text`. Fails on an empty content, on a subidentifier cut off by the
// end of the content, on an arc beyond 64 bits and on a text longer than 39
// characters; `text` is then of no use. Arcs are written exactly.
[[nodiscard]] bool OidToDottedText(const std::uint8_t* content, std::size_t length,
                                   char (&text)[kTextBufferSize]);

// Writes the ANSI form of a UTF8String into `text` and returns its length
// without the terminator. The text ends at its first zero byte; invalid
// UTF-8 becomes U+FFFD and characters the code page lacks become its default
// character. Fails on a content of 40 bytes or more and on an ANSI form that
// needs more than 40 bytes with its terminator.
[[nodiscard]] std::optional<std::size_t> Utf8ToAnsiText(const std::uint8_t* content,
                                                        std::size_t length,
                                                        char (&text)[kTextBufferSize]);

}  // namespace vl
