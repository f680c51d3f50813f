#pragma once

#include "framework/Operator.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace processing_testing {

// One message box as the operator saw it.
struct ShownMessage {
    std::string text;
    framework::MessageKind kind;
    framework::MessageButtons buttons;
};

// Records every box and answers with the scripted results in turn (OK once they run out).
class ScriptedOperator : public framework::Operator {
public:
    int LocalizedMessageDlg(const std::string& text, framework::MessageKind kind,
                            framework::MessageButtons buttons) override {
        shown.push_back({text, kind, buttons});
        if (onShow)
            onShow();
        if (answers.empty())
            return framework::mrOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<int> answers;
    // Runs while each box is up, so a test can look at the world as the operator sees it.
    std::function<void()> onShow;
    std::vector<ShownMessage> shown;
};

} // namespace processing_testing
