// The program's two event handlers.
#pragma once

// The main window has been created with its controls and is not yet shown.
void OnMainWindowCreated();

// The translate button was clicked (mouse, or Space while it has the focus).
void OnTranslateClicked();
