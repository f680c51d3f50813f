#pragma once

#include "framework/MainThread.h"
#include "framework/Operator.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class QPushButton;

namespace app {

// The system sound a message box plays before it shows.
enum class MessageSound { Exclamation, Asterisk, Question, Default, Stop };

// The sound of a kind; none for Information.
std::optional<MessageSound> soundOf(framework::MessageKind kind);
QString captionOf(framework::MessageKind kind);

// Plays the sounds; the default beeps. Tests replace it to hear what would sound.
using SoundPlayer = std::function<void(MessageSound)>;
void setSoundPlayer(SoundPlayer player);

// A message box built like the system's own: icon, wrapped text, a centred row of buttons.
// It has no close button: only its buttons, Enter and Esc close it.
class TMessageDialog : public QDialog {
    Q_OBJECT

public:
    struct Look {
        QString caption;
        std::optional<framework::MessageKind> icon; // none: no icon
        bool hungarianCaptions = true;
    };

    TMessageDialog(const QString& text, const Look& look, framework::MessageButtons buttons,
                   QWidget* parent = nullptr);

    QPushButton* button(framework::MessageButton which) const;
    QPushButton* cancelButton() const { return cancelButton_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::map<framework::MessageButton, QPushButton*> buttons_;
    QPushButton* cancelButton_ = nullptr;
};

// The station's message box: the kind's caption, icon and sound, Hungarian button captions.
// Blocks until the operator closes it; returns the result of the button that closed it.
int LocalizedMessageDlg(const QString& text, framework::MessageKind kind,
                        framework::MessageButtons buttons);

// The standard error box: error icon, one OK button, the application title as caption, the
// message with a full stop appended when it does not end in one, and the count of identical
// reports it stands for ("(3×)") when there were several. Every report reaches the operator
// here.
void ShowStandardErrorBox(const QString& message, int count = 1);
QString errorBoxText(const QString& message, int count = 1);

// Routes the application's default error report to the standard error box through one queue:
// one box at a time, shown from the main thread's loop, later reports held until it closes and
// identical ones merged. Installing again replaces the queue.
void installStandardErrorBox(framework::MainThread& mainThread);
// The program is ending: shows the reports still held, one after the other.
void showHeldErrorBoxes();

} // namespace app
