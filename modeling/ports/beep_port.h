// The beep port: the system's default beep that a refused input or a
// reported fault sounds. The window layer answers it in the program; the
// stand-in is silent.
#pragma once

class BeepPort {
  public:
    virtual ~BeepPort() = default;

    // win_Beep: sounds the default beep.
    virtual void win_Beep() {}
};

BeepPort& beep_Port();
void beep_SetPort(BeepPort* port);
bool beep_PortInstalled();
