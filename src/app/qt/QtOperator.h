#pragma once

#include "framework/Operator.h"

namespace app {

// The operator answered through the station's real modal message boxes.
class QtOperator : public framework::Operator {
public:
    int LocalizedMessageDlg(const std::string& text, framework::MessageKind kind,
                            framework::MessageButtons buttons) override;
};

} // namespace app
