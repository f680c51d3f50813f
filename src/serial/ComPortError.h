#pragma once

#include "framework/Exception.h"
#include "serial/DeviceError.h"

#include <string>

namespace serial {

// Codes of the port error. Several are raised by no operation and kept for the numbering.
enum TComErrorCode {
    CE_OpenFailed = 1,
    CE_WriteFailed = 2,
    CE_ReadFailed = 3,
    CE_InvalidAsync = 4,
    CE_PurgeFailed = 5,
    CE_AsyncCheck = 6,
    CE_SetStateFailed = 7,
    CE_TimeoutsFailed = 8,
    CE_SetupComFailed = 9,
    CE_ClearComFailed = 10,
    CE_ModemStatFailed = 11,
    CE_EscapeComFailed = 12,
    CE_TransmitFailed = 13,
    CE_ConnChangeProp = 14,
    CE_EnumPortsFailed = 15,
    CE_StoreFailed = 16,
    CE_LoadFailed = 17,
    CE_RegFailed = 18,
    CE_LedStateFailed = 19,
    CE_ThreadCreated = 20,
    CE_WaitFailed = 21,
    CE_HasLink = 22,
    CE_RegError = 23,
    CEPortNotOpen = 24
};

// The fixed text of a code ("" for a number outside 1..24).
std::string ComErrorText(int code);

// The port error: the text of its code, followed by " (Error: n)" when a system error number n
// above 0 is known (errno on Linux, the Windows error code); SystemError() is -1 otherwise.
// Fault() is what went wrong with the device in the same words on every platform, as the
// backend told it (DeviceFault::None for an error of the port alone).
class EComPort : public framework::Exception {
public:
    explicit EComPort(int code, DeviceError error = {});

    int ErrorCode() const { return code_; }
    int SystemError() const { return error_.number > 0 ? error_.number : -1; }
    DeviceFault Fault() const { return error_.fault; }
    const DeviceError& Device() const { return error_; }

private:
    int code_;
    DeviceError error_;
};

} // namespace serial
