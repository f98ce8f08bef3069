// Builds small DER (and BER) inputs by hand, for the cases that real
// signatures do not show: every helper returns the encoded element.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vl::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes Tlv(std::uint8_t identifier, const Bytes& content) {
  Bytes out{identifier};
  const std::size_t n = content.size();
  if (n < 0x80) {
    out.push_back(static_cast<std::uint8_t>(n));
  } else {
    Bytes length;
    for (std::size_t v = n; v > 0; v >>= 8) length.insert(length.begin(), static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(0x80 | length.size()));
    out.insert(out.end(), length.begin(), length.end());
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

// Indefinite length, closed by the end-of-contents octets.
inline Bytes Indefinite(std::uint8_t identifier, std::initializer_list<Bytes> parts) {
  return Cat({Bytes{identifier, 0x80}, Cat(parts), Bytes{0x00, 0x00}});
}

inline Bytes Seq(std::initializer_list<Bytes> parts) { return Tlv(0x30, Cat(parts)); }
inline Bytes Set(std::initializer_list<Bytes> parts) { return Tlv(0x31, Cat(parts)); }
// [n], constructed and primitive.
inline Bytes Ctx(int n, std::initializer_list<Bytes> parts) {
  return Tlv(static_cast<std::uint8_t>(0xA0 | n), Cat(parts));
}
inline Bytes CtxPrimitive(int n, const Bytes& content) {
  return Tlv(static_cast<std::uint8_t>(0x80 | n), content);
}

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Bool(bool value) { return Tlv(0x01, {static_cast<std::uint8_t>(value ? 0xFF : 0x00)}); }
inline Bytes IntegerBytes(const Bytes& content) { return Tlv(0x02, content); }
inline Bytes Integer(std::uint64_t value) {
  Bytes content;
  do {
    content.insert(content.begin(), static_cast<std::uint8_t>(value & 0xFF));
    value >>= 8;
  } while (value != 0);
  if (content.front() & 0x80) content.insert(content.begin(), 0x00);
  return IntegerBytes(content);
}
inline Bytes Bits(const Bytes& content) { return Tlv(0x03, content); }
inline Bytes Octets(const Bytes& content) { return Tlv(0x04, content); }
inline Bytes Null() { return Tlv(0x05, {}); }
inline Bytes Utf8(const std::string& text) { return Tlv(0x0C, Text(text)); }
inline Bytes Printable(const std::string& text) { return Tlv(0x13, Text(text)); }
inline Bytes T61(const std::string& text) { return Tlv(0x14, Text(text)); }
inline Bytes Ia5(const std::string& text) { return Tlv(0x16, Text(text)); }
inline Bytes UtcTime(const std::string& text) { return Tlv(0x17, Text(text)); }
inline Bytes GeneralizedTime(const std::string& text) { return Tlv(0x18, Text(text)); }
inline Bytes Bmp(const std::u16string& text) {
  Bytes content;
  for (char16_t unit : text) {
    content.push_back(static_cast<std::uint8_t>(unit >> 8));
    content.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  }
  return Tlv(0x1E, content);
}

// The content octets of an OBJECT IDENTIFIER given as dotted text.
inline Bytes OidContent(const std::string& dotted) {
  std::vector<std::uint64_t> arcs;
  std::uint64_t arc = 0;
  for (char c : dotted + ".") {
    if (c == '.') {
      arcs.push_back(arc);
      arc = 0;
    } else {
      arc = arc * 10 + static_cast<std::uint64_t>(c - '0');
    }
  }
  std::vector<std::uint64_t> subidentifiers{arcs[0] * 40 + arcs[1]};
  subidentifiers.insert(subidentifiers.end(), arcs.begin() + 2, arcs.end());
  Bytes content;
  for (std::uint64_t value : subidentifiers) {
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    for (value >>= 7; value != 0; value >>= 7) {
      groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    }
    content.insert(content.end(), groups.begin(), groups.end());
  }
  return content;
}
inline Bytes Oid(const std::string& dotted) { return Tlv(0x06, OidContent(dotted)); }

namespace oid {
inline const std::string kData = "1.2.840.113549.1.7.1";
inline const std::string kSignedData = "1.2.840.113549.1.7.2";
inline const std::string kContentType = "1.2.840.113549.1.9.3";
inline const std::string kMessageDigest = "1.2.840.113549.1.9.4";
inline const std::string kSigningTime = "1.2.840.113549.1.9.5";
inline const std::string kTimeStampToken = "1.2.840.113549.1.9.16.2.14";
inline const std::string kTstInfo = "1.2.840.113549.1.9.16.1.4";
inline const std::string kSha1 = "1.3.14.3.2.26";
inline const std::string kSha256 = "2.16.840.1.101.3.4.2.1";
inline const std::string kSha384 = "2.16.840.1.101.3.4.2.2";
inline const std::string kSha512 = "2.16.840.1.101.3.4.2.3";
inline const std::string kRsa = "1.2.840.113549.1.1.1";
inline const std::string kCountry = "2.5.4.6";
inline const std::string kState = "2.5.4.8";
inline const std::string kLocality = "2.5.4.7";
inline const std::string kOrganization = "2.5.4.10";
inline const std::string kUnit = "2.5.4.11";
inline const std::string kCommonName = "2.5.4.3";
inline const std::string kEmail = "1.2.840.113549.1.9.1";
}  // namespace oid

// Name ::= SEQUENCE OF SET OF SEQUENCE { type, value }
inline Bytes Name(std::initializer_list<std::pair<std::string, Bytes>> attributes) {
  Bytes rdns;
  for (const auto& [type, value] : attributes) {
    const Bytes rdn = Set({Seq({Oid(type), value})});
    rdns.insert(rdns.end(), rdn.begin(), rdn.end());
  }
  return Tlv(0x30, rdns);
}

inline Bytes Algorithm(const std::string& dotted) { return Seq({Oid(dotted), Null()}); }
inline Bytes Attribute(const std::string& type, std::initializer_list<Bytes> values) {
  return Seq({Oid(type), Set(values)});
}

inline Bytes Repeat(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

// A SignerInfo with an issuer name, a digest algorithm, signed attributes
// (already wrapped in their [0], or empty) and unsigned attributes (their
// [1], or empty).
inline Bytes SignerInfo(const Bytes& issuer, const std::string& digest, const Bytes& signedAttributes,
                        const Bytes& unsignedAttributes = {}) {
  return Seq({Integer(1), Seq({issuer, Integer(0x1234)}), Algorithm(digest), signedAttributes,
              Algorithm(oid::kRsa), Octets(Repeat(0x5A, 16)), unsignedAttributes});
}

// The signed attributes of a signer: content type and message digest.
inline Bytes SignedAttributes(const Bytes& messageDigest) {
  return Ctx(0, {Attribute(oid::kContentType, {Oid(oid::kData)}),
                 Attribute(oid::kMessageDigest, {Octets(messageDigest)})});
}

// SignedData of a detached signature: certificates as given (their [0], or
// empty), then the signer infos.
inline Bytes SignedData(const std::string& digest, const Bytes& certificates,
                        std::initializer_list<Bytes> signerInfos,
                        const Bytes& encapsulated = Seq({Oid(oid::kData)})) {
  return Seq({Integer(1), Set({Algorithm(digest)}), encapsulated, certificates, Set(signerInfos)});
}

inline Bytes ContentInfo(const Bytes& signedData) {
  return Seq({Oid(oid::kSignedData), Ctx(0, {signedData})});
}

// A timestamp token around a TSTInfo.
inline Bytes TimestampToken(const Bytes& tstInfo, const Bytes& certificates, const Bytes& signerInfo) {
  return ContentInfo(SignedData(oid::kSha256, certificates, {signerInfo},
                                Seq({Oid(oid::kTstInfo), Ctx(0, {Octets(tstInfo)})})));
}

inline Bytes UnsignedAttributes(const Bytes& token) {
  return Ctx(1, {Attribute(oid::kTimeStampToken, {token})});
}

}  // namespace vl::test
