#pragma once

#include <string>

#include "core/platform/HttpClient.h"
#include "core/runtime/MainQueue.h"
#include "platform/sim/ScriptedHttpClient.h"

namespace tralune::sim {

// A provider in this process for the demo: it answers every streamed translation request with
// an obvious stand-in — "[fr] " and the source text — sent word by word, so that nobody takes it
// for a real translation. An image request gets a made-up transcription the same way. No
// network, no key check; a request it does not understand gets a 400 error body.
class StandinProvider final : public HttpClient {
public:
    // The first word comes `firstPiece` after the request (long enough to see the popup's
    // placeholder), each further word `pace` after the one before.
    StandinProvider(MainQueue& main, Duration firstPiece, Duration pace)
        : scripted_(main), firstPiece_(firstPiece), pace_(pace) {}

    std::unique_ptr<HttpTransfer> send(HttpRequest request, HttpHandlers handlers) override;

    // The whole answer to a request body (a Responses request as JSON), before it is cut into
    // words; empty when the body is not a translation request.
    static std::string answer(const std::string& requestBody);
    // The transcription the stand-in "reads" in every image.
    static constexpr const char* kImageText = "Text seen in the selected area";

private:
    ScriptedHttpClient scripted_;
    Duration firstPiece_;
    Duration pace_;
};

}  // namespace tralune::sim
