// What the feature chain code needs of subsystems built above it beyond the link
// services (linkservices.h, which give texts) and the ports (progress, the
// view's redraw, message boxes): the "AutoRegen" preference, and waiting for
// the user's next event during a replay.
//
// Every method has a harmless default (AutoRegen off, no wait); the
// application installs an implementation that forwards to the real subsystems.
#pragma once

class FeatureServices {
  public:
    virtual ~FeatureServices() = default;
    // The general preference "AutoRegen".
    virtual bool AutoRegen() const { return false; }
    // win_GetNextEvent: waits for the user's next event.
    virtual void WaitForUserEvent() {}
};

// The installed services (a default instance when none is installed). The caller
// keeps ownership; null restores the default.
FeatureServices& feat_Services();
void feat_SetServices(FeatureServices* services);

class FeatureServicesScope {
  public:
    explicit FeatureServicesScope(FeatureServices* services);
    ~FeatureServicesScope();
    FeatureServicesScope(const FeatureServicesScope&) = delete;
    FeatureServicesScope& operator=(const FeatureServicesScope&) = delete;

  private:
    FeatureServices* previous_;
};
