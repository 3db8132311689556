#pragma once

// The register display control as the main window's polling timer sees it: a pending transfer
// described in its properties. The register access window hands the real control over.
class RegisterRequestSource {
public:
    enum CommType { D8_AP8_DA8 = 0, D16_AP8_DA8 = 1, D8_DA8 = 2, D8_AP16_DA8 = 3 };
    virtual ~RegisterRequestSource() = default;
    virtual bool Flag() const = 0;
    virtual void SetFlag(bool pending) = 0;
    virtual bool ExecuteRead() const = 0;
    virtual int CommunicationsType() const = 0;
    virtual float DeviceAddress() const = 0;
    virtual float AddressPointer() const = 0;
    virtual float RWValue() const = 0;
    virtual void SetRWValue(float value) = 0;
    // Stops the control's automatic reading, as its Stop button does.
    virtual void StopAutomaticReading() = 0;
};

// The visual display window as the polling timer sees it.
class VisualDisplayPort {
public:
    virtual ~VisualDisplayPort() = default;
    virtual void VisualRead() = 0;
    virtual bool BargraphChange() const = 0;
    virtual void SetBargraphChange(bool changed) = 0;
    virtual void WriteToBargraph() = 0;
};

// Where the windows leave their ports while they are loaded (null otherwise).
struct HostPorts {
    RegisterRequestSource* registerAccess = nullptr;
    VisualDisplayPort* visualDisplay = nullptr;
};

HostPorts& Ports();
