// The main window: its frame, its five controls under their form names, the tab
// cycle and the keyboard, and the program's two event handlers. One object for the
// life of the message loop; it keeps the window's state for as long.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/translate_command.h"

class MainWindow final : private TranslateForm {
 public:
  // Creates the window hidden, creates and shows its controls, raises the created
  // event and then shows the window. Fatal when the window cannot be made.
  explicit MainWindow(HINSTANCE instance);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The keyboard, run on each message before it is translated and dispatched:
  // Tab and Shift+Tab walk the tab cycle, Esc closes the window; an edit box with
  // the focus keeps Enter for itself. True when the message was used up here.
  bool PreTranslateKey(const MSG& message);

  // The window has been created with its controls and is not yet shown.
  void OnMainWindowCreated();
  // The translate button was clicked (mouse, or Space while it has the focus).
  void OnTranslateClicked();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(HINSTANCE instance);

  // The control after (or, backward, before) `from` in the tab cycle (translate
  // button, input box, output box, and round again) that is visible and enabled.
  // From a window outside the cycle, the first (or last) such control. Null when
  // none qualifies.
  HWND NextInTabCycle(HWND from, bool backward) const;
  void FocusControlOnActivation();

  bool IsOpen() const override;
  Text InputText() const override;
  Text OutputText() const override;
  void WriteOutput(const Text& text) override;
  void WriteButtonCaption(const Text& caption) override;

  // Null once destroyed, and so are the controls.
  HWND window = nullptr;
  // The controls keep their form names.
  HWND 分组框1 = nullptr;  // frame of the input box
  HWND 编辑框1 = nullptr;  // the input box, a child of 分组框1
  HWND 按钮1 = nullptr;    // the translate button
  HWND 分组框2 = nullptr;  // frame of the output box
  HWND 编辑框2 = nullptr;  // the output box, a child of 分组框2
  // The control that had the focus when the window was last deactivated.
  HWND focusToRestore = nullptr;
  // Numbers the clicks, so that a command overtaken by a later one leaves its result.
  uint64_t latestCommand = 0;
};
