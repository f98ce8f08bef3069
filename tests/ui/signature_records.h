// Fills the signature information and the checker's texts the way a
// validation of a signed, timestamped document leaves them.
#pragma once

#include <cstring>
#include <string>

#include "checker/checker_state.h"
#include "sigcontent/signature_info.h"

namespace vl::testing {

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

inline void FillValidatedRecords(std::int32_t state = kSignatureValid) {
  ClearSignatureInfo();
  ResetCheckerStateForTesting();
  gSignatureState = state;
  Put(gSignerInfo.subject.commonName, "Test Issuing CA");
  Put(gSignerInfo.subject.organizationalUnit, "Signing");
  Put(gSignerInfo.subject.organization, "Veltrum Test");
  Put(gSignerInfo.subject.country, "KR");
  Put(gSignerInfo.digestAlgorithmName, "SHA 256");
  Put(gSigReason, "Approval");
  Put(gSigLocation, "Seoul");
  Put(gSigContactInfo, "signer@example.invalid");
  Put(gSigDate, "20240714153000+09'00'");

  TimestampInfo& ts = gTimestampInfo;
  ts.version = 1;
  Put(ts.policyIdentifier, "1.3.6.1.4.1.99999.1");
  Put(ts.hashAlgorithmName, "SHA 256");
  for (std::size_t i = 0; i < sizeof ts.hashedMessage; ++i) ts.hashedMessage[i] = static_cast<std::uint8_t>(0xA0 + i);
  ts.serialNumber = 4660;
  Put(ts.generationTime, "20240714063000Z");
  ts.accuracy = 1.5;
  ts.ordering = 0;
  Put(ts.tsaName.commonName, "Test TSA");
  Put(ts.tsaName.organizationalUnit, "Time");
  Put(ts.tsaName.organization, "Veltrum Test");
  Put(ts.tsaName.country, "KR");

  const std::uint8_t certificates[] = {0x30, 0x82, 0x00, 0x03, 0x02, 0x01, 0x01, 0x30, 0x00};
  std::memcpy(gTokenInfo.certificates, certificates, sizeof certificates);
  gTokenInfo.certificatesLength = sizeof certificates;
}

}  // namespace vl::testing
