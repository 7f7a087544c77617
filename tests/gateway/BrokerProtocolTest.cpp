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

namespace {

// A route that answers every request with one fixed reply and counts them.
class FixedRoute : public ProcessorRoute {
public:
    FixedRoute(Frame reply, int& calls) : reply_(std::move(reply)), calls_(calls) {}
    Frame Exchange(const Frame&) override {
        ++calls_;
        return reply_;
    }

private:
    Frame reply_;
    int& calls_;
};

}  // namespace

// A route that cannot create the class (not registered in its bitness, or only
// in the other registry view) hands over to the next route before anything is
// sent; any other refusal reaches the user with the platform's code.
TEST(BrokerProtocol, OnlyAClassTheRouteCannotCreateFallsBackToTheNextRoute) {
    struct Case {
        const char* hresult;
        bool fallsBack;
    };
    const Case cases[] = {
        {"0x80040154", true},   // REGDB_E_CLASSNOTREG
        {"0x80040152", true},   // REGDB_E_KEYMISSING: registered in the 32-bit view only
        {"0x80040150", true},   // REGDB_E_READREGDB
        {"0x80040111", true},   // CLASS_E_CLASSNOTAVAILABLE
        {"0x80040410", false},  // the company file is open in another mode
        {"0x80004005", false},
    };
    for (const Case& c : cases) {
        int firstCalls = 0;
        int secondCalls = 0;
        std::vector<std::unique_ptr<ProcessorRoute>> routes;
        routes.push_back(std::make_unique<FixedRoute>(
            Frame{"error", std::string("Cannot start (") + c.hresult + ")", c.hresult}, firstCalls));
        routes.push_back(std::make_unique<FixedRoute>(Frame{"ok", ""}, secondCalls));
        ComRequestProcessor processor(std::move(routes));
        try {
            processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
            EXPECT_TRUE(c.fallsBack) << c.hresult << " fell back";
        } catch (const LinkError& error) {
            EXPECT_FALSE(c.fallsBack) << c.hresult << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.hresult)))
                << error.message().toStdString();
        }
        EXPECT_EQ(firstCalls, 1) << c.hresult;
        EXPECT_EQ(secondCalls, c.fallsBack ? 1 : 0) << c.hresult;
    }
}

// Once a route has answered, a later "cannot create" is the user's to read, not
// a reason to switch to another processor mid-session.
TEST(BrokerProtocol, AnAttachedRouteIsNeverLeft) {
    int calls = 0;
    int otherCalls = 0;
    class ThenRefuse : public ProcessorRoute {
    public:
        explicit ThenRefuse(int& calls) : calls_(calls) {}
        Frame Exchange(const Frame&) override {
            return ++calls_ == 1 ? Frame{"ok", ""} : Frame{"error", "Class not registered", "0x80040154"};
        }

    private:
        int& calls_;
    };
    std::vector<std::unique_ptr<ProcessorRoute>> routes;
    routes.push_back(std::make_unique<ThenRefuse>(calls));
    routes.push_back(std::make_unique<FixedRoute>(Frame{"ok", ""}, otherCalls));
    ComRequestProcessor processor(std::move(routes));
    processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local);
    EXPECT_THROW(processor.BeginSession(QStringLiteral("c.qbw"), 2), LinkError);
    EXPECT_EQ(otherCalls, 0);
}
