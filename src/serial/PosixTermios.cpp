/*
 * Turns a port's PortSettings into a termios for a raw serial line. rawTermios copies the given
 * base, clears input, output and local processing, then sets character size, parity, stop bits,
 * hardware and software flow control, the control characters and the line speed. characterSize and
 * parityFlags map the enumerations to control flags, while lineRate and posixSpeed choose the
 * speed constant. When no constant exists, the speed fields keep whatever base had.
 */
#include "serial/PosixTermios.h"

namespace serial {

namespace {

tcflag_t characterSize(TDataBits bits) {
    switch (bits) {
    case dbFive:
        return CS5;
    case dbSix:
        return CS6;
    case dbSeven:
        return CS7;
    case dbEight:
        return CS8;
    }
    // Reached only for a value outside the enumerators, which falls back to eight data bits.
    return CS8;
}

tcflag_t parityFlags(TParityBits bits) {
    switch (bits) {
    case prNone:
        return 0;
    case prOdd:
        return PARENB | PARODD;
    case prEven:
        return PARENB;
    case prMark:
        // CMSPAR makes the parity bit a fixed value: with PARODD it is always 1 (mark), and
        // without it, as in the next case, always 0 (space).
        return PARENB | CMSPAR | PARODD;
    case prSpace:
        return PARENB | CMSPAR;
    }
    return 0;
}

} // namespace

speed_t posixSpeed(int rate) {
    switch (rate) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        // Any rate not listed, such as 14400 or a custom rate like 31250, gives B0, and rawTermios
        // then leaves the speed fields of base untouched.
        return B0;
    }
}

int lineRate(const PortSettings& settings) {
    return settings.BaudRate == brCustom ? settings.CustomBaudRate
                                         : baudRateValue(settings.BaudRate);
}

termios rawTermios(const termios& base, const PortSettings& s) {
    termios t = base;
    const FlowControlSettings& flow = s.FlowControl;
    t.c_iflag &= ~(IGNBRK | BRKINT | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                   IGNPAR | IMAXBEL | IUCLC);
    // Errors and breaks come marked in the data (\377 \0 c; a received \377 doubled), so
    // framing errors and breaks are seen whether or not parity is checked.
    t.c_iflag |= PARMRK | INPCK;
    if (flow.XonXoffOut)
        t.c_iflag |= IXON;
    if (flow.XonXoffIn)
        t.c_iflag |= IXOFF;
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // Every format bit is cleared before the requested ones are set, so no size, parity or stop
    // setting from base can mix with them. Clearing HUPCL means closing the port does not drop the
    // modem control lines.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CREAD | CLOCAL | characterSize(s.DataBits) | parityFlags(s.Parity.Bits);
    // Linux gives 1.5 stop bits for CSTOPB with five data bits, two otherwise; the other
    // pairs are refused before they get here.
    if (s.StopBits != sbOneStopBit)
        t.c_cflag |= CSTOPB;
    // Linux has one flag for RTS/CTS flow in both directions, so either CTS output flow or RTS
    // handshake turns it on.
    if (flow.OutCTSFlow || flow.ControlRTS == rtsHandshake)
        t.c_cflag |= CRTSCTS;
    // VMIN 1 with VTIME 0 makes a blocking read return as soon as at least one byte is there, with
    // no inter-byte timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = static_cast<cc_t>(flow.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(flow.XoffChar);
    const speed_t speed = posixSpeed(lineRate(s));
    if (speed != B0) {
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
    }
    return t;
}

} // namespace serial
