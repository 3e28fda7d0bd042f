#pragma once

#include "core/platform/Accessibility.h"
#include "platform/sim/desktop/DesktopModel.h"

namespace tralune::sim {

// The accessibility interface of the simulated desktop. Counts every call; a timed-out call
// lets the messaging timeout pass on the desktop's clock.
class SimAccessibility final : public Accessibility {
public:
    explicit SimAccessibility(DesktopModel& model) : m_(model) {}

    bool isTrusted() override { return trusted_; }
    // As when the user grants or revokes the permission in the system settings.
    void setTrusted(bool trusted) { trusted_ = trusted; }
    void setMessagingTimeout(Duration timeout) override;
    AXReply elementAtPosition(Point point) override;
    std::optional<ProcessID> processID(const AXElement& element) override;
    AXReply attribute(const AXElement& element, std::string_view name) override;
    AXReply parameterizedAttribute(const AXElement& element, std::string_view name,
                                   const AXValue& parameter) override;
    AXElement applicationElement(ProcessID pid) override;
    AXError setAttribute(const AXElement& element, std::string_view name,
                         const AXValue& value) override;
    bool isSameElement(const AXElement& a, const AXElement& b) override;

    // A fresh handle, as the platform makes one per answer.
    static AXElement handle(int node);
    // The node a handle denotes, or -1.
    static int nodeOf(const AXElement& element);

private:
    std::optional<AXReply> fault(const SimNode& node, std::string_view name);
    AXReply read(int node, std::string_view name);
    AXReply textMarkerQuery(int node, std::string_view name, const AXValue& parameter);
    AXReply rangeQuery(const SimNode& node, std::string_view name, const AXValue& parameter);
    void record(std::string_view name, const SimNode& node, const std::string& parameter);

    DesktopModel& m_;
    bool trusted_ = true;
};

}  // namespace tralune::sim
