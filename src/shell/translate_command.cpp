#include "shell/translate_command.h"

#include "shell/captions.h"
#include "translate/escapes.h"
#include "translate/request.h"
#include "translate/result.h"

void RunTranslateCommand(TranslateForm& form, const FetchPage& fetch, uint64_t& latestCommand) {
  const uint64_t command = ++latestCommand;
  const Text reply = fetch(BuildRequestUrl(form.InputText()));
  if (!form.IsOpen() || command != latestCommand) return;

  // The box is written, read back and written again, on purpose: what is decoded
  // is what the box holds (docs/DESIGN.md).
  form.WriteOutput(ExtractTranslation(reply));
  form.WriteOutput(DecodeEscapes(form.OutputText()));
  form.WriteButtonCaption(captions::kTranslated);
}
