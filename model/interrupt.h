#pragma once

// The chip's interrupt status registers 0x41 and 0x42 decoded into one flag per event. Flags start
// false and change only in ReadInterrupt; a flag that a call does not assign keeps its value.
class Interrupt {
public:
    void ReadInterrupt();

    bool IntTHERMTrip() const { return m_thermTrip; }
    bool IntTHERMTimeout() const { return m_thermTimeout; }
    bool IntVidChange() const { return false; }
    bool IntD1Fault() const { return m_d1Fault; }
    bool IntD2Fault() const { return m_d2Fault; }
    bool IntD1Trip() const { return m_d1Trip; }
    bool IntD2Trip() const { return m_d2Trip; }
    bool IntLocalTrip() const { return m_localTrip; }
    bool IntFan1Trip() const { return m_fan1Trip; }
    bool IntFan2Trip() const { return m_fan2Trip; }
    bool IntFan3Trip() const { return m_fan3Trip; }
    bool IntFan4Trip() const { return false; }
    bool Int12VTrip() const { return m_12VTrip; }
    bool Int5VTrip() const { return false; }
    bool IntVccTrip() const { return m_vccTrip; }
    bool IntVccpTrip() const { return m_vccpTrip; }
    bool Int25VTrip() const { return m_25VTrip; }

private:
    void readFirstForm();
    void readSecondForm();
    void clearStatus2Flags();
    void assignStatus2(int status2);

    bool m_thermTrip = false;
    bool m_thermTimeout = false;
    bool m_d1Fault = false;
    bool m_d2Fault = false;
    bool m_d1Trip = false;
    bool m_d2Trip = false;
    bool m_localTrip = false;
    bool m_fan1Trip = false;
    bool m_fan2Trip = false;
    bool m_fan3Trip = false;
    bool m_12VTrip = false;
    bool m_vccTrip = false;
    bool m_vccpTrip = false;
    bool m_25VTrip = false;
};
