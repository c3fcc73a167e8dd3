// A consent form a test answers: it keeps what it was opened for and answers with the choice
// the test gives, when the test says so.
#pragma once

#include <functional>
#include <utility>

#include "platform/sdk/ConsentSdk.h"

namespace wh::test {

struct ScriptedConsentForm : consent::ConsentFormView {
  void Open(Kind k, const consent::ConsentChoice& current,
            std::function<void(consent::ConsentChoice)> a) override {
    ++opened;
    kind = k;
    shown = current;
    answer = std::move(a);
  }
  void Say(consent::ConsentChoice choice) {
    auto a = std::move(answer);
    answer = nullptr;
    a(choice);
  }
  int opened = 0;
  Kind kind = Kind::Consent;
  consent::ConsentChoice shown;
  std::function<void(consent::ConsentChoice)> answer;
};

}  // namespace wh::test
