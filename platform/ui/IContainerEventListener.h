#pragma once
// What a container's window tells its listener. ComponentHost is its own
// listener by default and turns each call into its event.

class ComponentHost;

class IContainerEventListener {
public:
    virtual ~IContainerEventListener() = default;
    // After the child components exist and the events are bound.
    virtual void OnContainerCreated(ComponentHost& host) = 0;
    virtual void OnContainerResized(ComponentHost& host, int clientWidth, int clientHeight) = 0;
    virtual void OnContainerShown(ComponentHost& host) = 0;
    virtual void OnContainerHidden(ComponentHost& host) = 0;
};
