#include "sigcontent/timestamp_info.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_code_page.h"
#include "sigcontent/signature_info.h"
#include "tests/sigcontent/der_builder.h"
#include "tests/sigcontent/record_checks.h"

namespace vl {
namespace {

using namespace test;

// A TSTInfo by its parts; an empty part is left out.
struct TstInfo {
  Bytes version = Integer(1);
  Bytes policy = Oid("1.2.3.4.1");
  Bytes imprint = Seq({Algorithm(oid::kSha256), Octets(Repeat(0x11, 32))});
  Bytes serial = Integer(0x1234);
  Bytes time = GeneralizedTime("20250615123456Z");
  Bytes accuracy;
  Bytes ordering;
  Bytes nonce;
  Bytes tsa;
  Bytes extensions;

  Bytes Encode() const {
    return Seq({version, policy, imprint, serial, time, accuracy, ordering, nonce, tsa, extensions});
  }
};

// What the contents walk hands over: the content of the eContent's [0].
void Read(const TstInfo& info) {
  ClearSignatureInfo();
  const Bytes content = Octets(info.Encode());
  ReadTimestampInfo(content.data(), static_cast<std::int32_t>(content.size()));
}

Bytes Accuracy(std::initializer_list<Bytes> parts) { return Seq(parts); }
Bytes Millis(std::uint8_t high, std::uint8_t low) { return CtxPrimitive(0, {high, low}); }
Bytes Micros(std::uint8_t high, std::uint8_t low) { return CtxPrimitive(1, {high, low}); }

// A critical extension: its BOOLEAN is no ordering.
Bytes CriticalExtension() {
  return Ctx(1, {Seq({Oid("1.3.6.1.4.1.99999.7"), Bool(true), Octets(Null())})});
}

class TimestampInfoTest : public testing::Test {
 protected:
  void SetUp() override { platform::SetAnsiCodePage(1252); }
};

TEST_F(TimestampInfoTest, ReadsAWellFormedTstInfo) {
  TstInfo info;
  info.version = Integer(0x0101);  // low 8 bits
  info.tsa = Ctx(0, {Ctx(4, {Name({{oid::kCountry, Printable("KR")},
                                   {oid::kOrganization, Printable("Veltrum Test")},
                                   {oid::kUnit, Utf8("Timestamp Unit")},
                                   {oid::kCommonName, Printable("Veltrum TSA")},
                                   {oid::kEmail, Ia5("tsa@example.test")}})})});
  Read(info);
  EXPECT_EQ(gTimestampInfo.version, 1);
  EXPECT_STREQ(gTimestampInfo.policyIdentifier, "1.2.3.4.1");
  EXPECT_STREQ(gTimestampInfo.hashAlgorithmName, "SHA 256");
  EXPECT_EQ(Prefix(gTimestampInfo.hashedMessage, kHashedMessageWidth),
            Cat({Repeat(0x11, 32), Repeat(0x00, 32)}));
  EXPECT_EQ(gTimestampInfo.serialNumber, 0x1234);
  EXPECT_STREQ(gTimestampInfo.generationTime, "20250615123456Z");
  EXPECT_EQ(gTimestampInfo.accuracy, 0.0);
  EXPECT_EQ(gTimestampInfo.ordering, 0);
  EXPECT_STREQ(gTimestampInfo.tsaName.country, "KR");
  EXPECT_STREQ(gTimestampInfo.tsaName.organization, "Veltrum Test");
  EXPECT_STREQ(gTimestampInfo.tsaName.organizationalUnit, "Timestamp Unit");
  EXPECT_STREQ(gTimestampInfo.tsaName.commonName, "Veltrum TSA");
  EXPECT_TRUE(IsZero(gSignerInfo) && IsZero(gTokenInfo)) << "mode 3 writes gTimestampInfo only";
}

TEST_F(TimestampInfoTest, AccuracyIsInSeconds) {
  const struct {
    const char* why;
    Bytes accuracy;
    Bytes nonce;
    double seconds;
  } cases[] = {
      {"millis and micros", Accuracy({Millis(0x01, 0xF4), Micros(0x00, 0xFA)}), {}, 0.50025},
      {"no accuracy", {}, {}, 0.0},
      {"no accuracy, a nonce is no seconds", {}, Integer(7), 0.0},
      {"seconds, millis and micros",
       Accuracy({Integer(2), Millis(0x01, 0xF4), Micros(0x00, 0xFA)}), Integer(9), 2.50025},
      {"seconds only", Accuracy({Integer(3)}), {}, 3.0},
      {"millis only, then a nonce", Accuracy({Millis(0x01, 0xF4)}), Integer(7), 0.5},
      {"millis of more than 4 bytes are skipped",
       Accuracy({CtxPrimitive(0, {0, 0, 0, 0, 0x05})}), {}, 0.0},
  };
  for (const auto& c : cases) {
    TstInfo info;
    info.accuracy = c.accuracy;
    info.nonce = c.nonce;
    Read(info);
    EXPECT_DOUBLE_EQ(gTimestampInfo.accuracy, c.seconds) << c.why;
    EXPECT_EQ(gTimestampInfo.serialNumber, 0x1234) << c.why;
  }
}

TEST_F(TimestampInfoTest, OrderingIsTheBooleanAfterTheGenerationTime) {
  const struct {
    const char* why;
    Bytes ordering;
    Bytes extensions;
    std::uint8_t expected;
  } cases[] = {
      {"ordering true", Bool(true), {}, 1},
      {"absent", {}, {}, 0},
      {"absent, with a critical extension", {}, CriticalExtension(), 0},
      {"false written out (BER)", Bool(false), CriticalExtension(), 0},
  };
  for (const auto& c : cases) {
    TstInfo info;
    info.accuracy = Accuracy({Integer(1)});
    info.ordering = c.ordering;
    info.nonce = Integer(5);
    info.extensions = c.extensions;
    Read(info);
    EXPECT_EQ(gTimestampInfo.ordering, c.expected) << c.why;
  }
}

TEST_F(TimestampInfoTest, SerialNumberKeepsItsLow64Bits) {
  const struct {
    const char* why;
    Bytes content;
    std::int64_t expected;
  } cases[] = {
      {"one byte", {0x2A}, 42},
      {"eight bytes", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 0x0102030405060708},
      {"nine bytes", {0x00, 0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
       static_cast<std::int64_t>(0x8102030405060708ULL)},
      {"twelve bytes", Cat({Repeat(0x7F, 4), {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}}),
       0x1122334455667788},
      {"160 bits", Cat({Repeat(0x5B, 12), {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11}}),
       0x0A0B0C0D0E0F1011},
      {"empty content", {}, 0},
  };
  for (const auto& c : cases) {
    TstInfo info;
    info.serial = IntegerBytes(c.content);
    Read(info);
    EXPECT_EQ(gTimestampInfo.serialNumber, c.expected) << c.why;
    EXPECT_EQ(gTimestampInfo.version, 1) << c.why;
  }
}

TEST_F(TimestampInfoTest, HashAlgorithmOutsideTheTableLeavesTheImprintUnread) {
  const struct {
    const char* why;
    std::string algorithm;
    std::size_t hashLength;
    const char* name;
  } cases[] = {
      {"SHA-256", oid::kSha256, 32, "SHA 256"},
      {"SHA-512", oid::kSha512, 64, "SHA 512"},
      {"SHA-1", oid::kSha1, 20, ""},
      {"SHA-384", oid::kSha384, 48, ""},
  };
  for (const auto& c : cases) {
    TstInfo info;
    // Unread, the hash bytes are walked as DER headers: here NULLs.
    Bytes hash;
    while (hash.size() < c.hashLength) hash = Cat({hash, Null()});
    info.imprint = Seq({Algorithm(c.algorithm), Octets(hash)});
    Read(info);
    EXPECT_STREQ(gTimestampInfo.hashAlgorithmName, c.name) << c.why;
    const bool stored = *c.name != '\0';
    EXPECT_EQ(Prefix(gTimestampInfo.hashedMessage, c.hashLength),
              stored ? hash : Repeat(0x00, c.hashLength))
        << c.why;
    EXPECT_EQ(gTimestampInfo.serialNumber, 0x1234) << c.why;
  }
}

TEST_F(TimestampInfoTest, PolicyTextIsTheFirstIdentifierOutsideTheTable) {
  const struct {
    const char* why;
    std::string policy;
    const char* text;
  } cases[] = {
      {"kept whole beyond 15 characters", "1.3.6.1.4.1.99999.3161.1.2", "1.3.6.1.4.1.99999.3161.1.2"},
      {"in the table: no policy text", oid::kData, ""},
      {"longest dotted text", "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.160", "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.160"},
  };
  for (const auto& c : cases) {
    TstInfo info;
    info.policy = Oid(c.policy);
    Read(info);
    EXPECT_STREQ(gTimestampInfo.policyIdentifier, c.text) << c.why;
  }
}

TEST_F(TimestampInfoTest, GenerationTimeKeepsItsFraction) {
  const struct {
    std::string time;
    std::string kept;
  } cases[] = {
      {"20250615123456Z", "20250615123456Z"},
      {"20250615123456.789012Z", "20250615123456.789012Z"},
      {"20250615123456." + std::string(40, '1') + "Z",
       ("20250615123456." + std::string(40, '1')).substr(0, kGenerationTimeWidth - 1)},
  };
  for (const auto& c : cases) {
    TstInfo info;
    info.time = GeneralizedTime(c.time);
    Read(info);
    EXPECT_EQ(std::string(gTimestampInfo.generationTime), c.kept);
  }
}

TEST_F(TimestampInfoTest, TsaNameKeepsTheLastTextOfEachType) {
  const struct {
    const char* why;
    Bytes tsa;
    const char* organization;
  } cases[] = {
      {"directory name", Ctx(0, {Ctx(4, {Name({{oid::kOrganization, Printable("TSA")}})})}), "TSA"},
      {"another form of name stores nothing", Ctx(0, {CtxPrimitive(2, Text("tsa.example.test"))}),
       ""},
      {"an empty PrintableString empties the field",
       Ctx(0, {Ctx(4, {Name({{oid::kOrganization, Printable("TSA")},
                             {oid::kOrganization, Printable("")}})})}),
       ""},
      {"a UTF8String of 39 bytes is stored",
       Ctx(0, {Ctx(4, {Name({{oid::kOrganization, Utf8(std::string(39, 'u'))}})})}),
       "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu"},
      {"one of 40 bytes is not",
       Ctx(0, {Ctx(4, {Name({{oid::kOrganization, Printable("TSA")},
                             {oid::kOrganization, Utf8(std::string(40, 'u'))}})})}),
       "TSA"},
  };
  for (const auto& c : cases) {
    TstInfo info;
    info.tsa = c.tsa;
    Read(info);
    EXPECT_STREQ(gTimestampInfo.tsaName.organization, c.organization) << c.why;
  }
}

TEST_F(TimestampInfoTest, MalformedHeaderEndsTheWalkAndKeepsWhatWasStored) {
  TstInfo info;
  Bytes encoded = info.Encode();
  // Cut the input in the middle of the GeneralizedTime: the TSTInfo's own
  // length then runs past the input, so the walk stops at its header.
  const Bytes whole = Octets(encoded);
  ClearSignatureInfo();
  ReadTimestampInfo(whole.data(), static_cast<std::int32_t>(whole.size()) - 5);
  EXPECT_TRUE(RecordsAreZero());

  // An inner header that runs past its parent: what came before it stays.
  TstInfo broken;
  broken.time = Bytes{0x18, 0x7F, '2', '0'};
  Read(broken);
  EXPECT_EQ(gTimestampInfo.serialNumber, 0x1234);
  EXPECT_STREQ(gTimestampInfo.hashAlgorithmName, "SHA 256");
  EXPECT_STREQ(gTimestampInfo.generationTime, "");

  ClearSignatureInfo();
  ReadTimestampInfo(nullptr, 10);
  EXPECT_TRUE(RecordsAreZero());
}

}  // namespace
}  // namespace vl
