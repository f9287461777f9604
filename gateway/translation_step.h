// The step between a request and its reply that produces the translation. It may
// finish at once (the dictionary) or later on another thread (an engine reached
// over the network), so it reports through a completion handler.
#pragma once

#include <functional>
#include <string>

#include "endpoint.h"
#include "translator.h"

class TranslationStep {
 public:
  // Called exactly once with the translation (valid UTF-8), on any thread.
  using Completion = std::function<void(std::string translation)>;

  virtual ~TranslationStep() = default;
  // `job` stays valid until `done` has been called. May call `done` before it returns.
  virtual void Translate(const TranslationJob& job, Completion done) = 0;
};

// A step that runs a Translator in place.
class TranslateInPlace final : public TranslationStep {
 public:
  explicit TranslateInPlace(const Translator& translator) : translator_(translator) {}
  void Translate(const TranslationJob& job, Completion done) override {
    done(translator_.Translate(job.text, job.from, job.to));
  }

 private:
  const Translator& translator_;
};
