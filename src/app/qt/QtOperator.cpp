/*
 * Hands the framework's operator prompts to the Qt message box, reading the text as UTF-8.
 */
#include "app/qt/QtOperator.h"

#include "app/qt/MessageDialog.h"

namespace app {

int QtOperator::LocalizedMessageDlg(const std::string& text, framework::MessageKind kind,
                                    framework::MessageButtons buttons) {
    return app::LocalizedMessageDlg(QString::fromStdString(text), kind, buttons);
}

} // namespace app
