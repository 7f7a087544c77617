// The frames between the link and a request processor broker, and the broker
// process as the link sees it when it misbehaves.
#include <gtest/gtest.h>

#include "core/LinkError.h"
#include "gateway/com/BrokerProcess.h"
#include "gateway/com/BrokerProtocol.h"
#include "gateway/com/ComRequestProcessor.h"

using namespace tarvolaqb;
using namespace tarvolaqb::com;

// However the bytes arrive, the same frames come out, text in any script
// unchanged.
TEST(BrokerProtocol, FramesSurviveAnySplitOfTheStream) {
    const Frame request{"ProcessRequest", "{ticket}", "<Name>Zoë € 5, 1 Crème Lane</Name>"};
    const Frame reply{"ok", ""};
    const std::string stream = EncodeFrame(request) + EncodeFrame(reply);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        FrameDecoder decoder;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            decoder.Feed(stream.data() + at, std::min(chunk, stream.size() - at));
            while (std::optional<Frame> frame = decoder.Take()) frames.push_back(*frame);
        }
        EXPECT_EQ(frames, (std::vector<Frame>{request, reply})) << "chunks of " << chunk;
    }
}

TEST(BrokerProtocol, BytesOutOfStepAreRefused) {
    const std::string garbage[] = {std::string("\0\0\0\0", 4), std::string("\xff\xff\xff\x7f", 4),
                                   std::string("\x01\0\0\0\xff\xff\xff\xff", 8)};
    for (const std::string& bytes : garbage) {
        FrameDecoder decoder;
        decoder.Feed(bytes.data(), bytes.size());
        EXPECT_THROW(decoder.Take(), ProtocolError);
    }
}

// An error reply carries the processor's message and HRESULT to the caller;
// anything else that is not a reply is refused.
TEST(BrokerProtocol, RepliesGiveTheResultOrTheProcessorsError) {
    EXPECT_EQ(ReplyResult({"ok", "<QBXML/>"}), "<QBXML/>");
    try {
        ReplyResult(
            {"error", "QuickBooks found an error when parsing the provided XML text stream.", "0x80040400"});
        ADD_FAILURE() << "an error reply gave a result";
    } catch (const OperationError& error) {
        EXPECT_STREQ(error.what(), "QuickBooks found an error when parsing the provided XML text stream.");
        EXPECT_EQ(error.hresult(), 0x80040400u);
    }
    EXPECT_THROW(ReplyResult({"ok"}), ProtocolError);
    EXPECT_THROW(ReplyResult({"maybe", "x"}), ProtocolError);
}

// A broker that cannot start, or stops before it answers, is a LinkError the
// user can read; nothing hangs.
TEST(BrokerProtocol, ABrokerThatIsMissingOrStopsIsALinkError) {
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"/nonexistent/tarvolaqb-rpbroker32.exe", "cannot be reached: its broker"},
        {"false", "was lost: its broker false stopped with exit code 1"},
        {"sh -c 'printf xxxxxxxx'", "was lost: its broker"},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<ProcessorRoute>> routes;
        routes.push_back(std::make_unique<BrokerRoute>(QString::fromUtf8(c.command)));
        ComRequestProcessor processor(std::move(routes));
        try {
            processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
            ADD_FAILURE() << c.command << " answered";
        } catch (const LinkError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message)))
                << error.message().toStdString();
        }
    }
}
