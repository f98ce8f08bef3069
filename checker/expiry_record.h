// The expiry record of a signature dictionary's "Edt" entry: base64 text of
// an AES-256-CBC ciphertext (key and IV from the settings) whose plain text
// is comma-separated tokens: a start date (ignored), the end date YYYYMMDD
// and a number, below 1 for a signature exempt from the end date.
#pragma once

namespace vl {

// The buffer "Edt" is read into, terminator included.
constexpr int kExpiryTextWidth = 64;

// Decodes `text`, a zero-terminated base64 text, into gExpiryEnd and
// gExpiryNumber. Text that is empty or not base64 (its length a multiple of
// 4, no line breaks or other characters) changes nothing. Of the decoded
// bytes only the whole 16-byte blocks among the first 32 are decrypted; no
// padding is removed, and the plain text ends at its first zero byte. An end
// date token of more than 8 characters, or a number token of more than 7,
// leaves its value as it was; so does a missing token.
void DecodeExpiryRecord(const char* text);

}  // namespace vl
