// The frames between the link and a request processor broker, and the broker
// process as the link sees it when it misbehaves.
#include <gtest/gtest.h>

#include <QThread>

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

// A frame's texts together may hold kMaxFrameBytes; a header announcing more
// is refused at once, before a byte of it is buffered.
TEST(BrokerProtocol, AFrameAnnouncingMoreThanTheCapIsRefusedFromItsHeader) {
    const auto header = [](std::vector<std::uint64_t> lengths) {
        std::string bytes;
        const auto put = [&bytes](std::uint64_t value) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        };
        put(lengths.size());
        // Every text but the last is sent whole, the last only announced.
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            put(lengths[i]);
            if (i + 1 < lengths.size()) bytes.append(lengths[i], 'x');
        }
        return bytes;
    };
    struct Case {
        std::vector<std::uint64_t> lengths;
        bool refused;
    };
    const Case cases[] = {
        {{kMaxFrameBytes}, false},          {{kMaxFrameBytes + 1}, true},      {{0xFFFFFFFFull}, true},
        {{14, kMaxFrameBytes - 14}, false}, {{14, kMaxFrameBytes - 13}, true},
    };
    for (const Case& c : cases) {
        FrameDecoder decoder;
        const std::string bytes = header(c.lengths);
        decoder.Feed(bytes.data(), bytes.size());
        if (c.refused) {
            try {
                decoder.Take();
                ADD_FAILURE() << "a frame of " << c.lengths.back() << " bytes was taken";
            } catch (const ProtocolError& error) {
                EXPECT_NE(std::string(error.what()).find("at most 67108864"), std::string::npos)
                    << error.what();
            }
        } else {
            EXPECT_EQ(decoder.Take(), std::nullopt);  // still waiting for its bytes
        }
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

// A broker that stalls is given up after the reply time and the next
// exchange starts a new one; a broker that ended between two exchanges is a
// lost connection, not a silent restart (its session went with it).
TEST(BrokerProtocol, ABrokerThatStallsOrEndedMeanwhileIsALostConnection) {
    {
        BrokerRoute stalled(QStringLiteral("sleep 60"), 1);
        try {
            stalled.Exchange({"OpenConnection2", "", "test", "1"});
            ADD_FAILURE() << "a stalled broker answered";
        } catch (const ConnectionLost& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("gave no answer within 1 seconds")))
                << error.message().toStdString();
        }
    }
    // Reads one byte of the request, answers {"ok", ""} and ends.
    const QString answerOnce = QStringLiteral(
        "sh -c \"head -c 1 >/dev/null; printf "
        "'\\002\\000\\000\\000\\002\\000\\000\\000ok\\000\\000\\000\\000'\"");
    BrokerRoute route(answerOnce, 30);
    EXPECT_EQ(route.Exchange({"OpenConnection2", "", "test", "1"}), (Frame{"ok", ""}));
    QThread::msleep(300);
    EXPECT_THROW(route.Exchange({"BeginSession", "c.qbw", "2"}), ConnectionLost);
    EXPECT_EQ(route.Exchange({"OpenConnection2", "", "test", "1"}), (Frame{"ok", ""}));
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

// The HRESULTs of a busy company file are raised as ProcessorBusy, so the
// link may wait and try again; others are plain errors.
TEST(BrokerProtocol, BusyAnswersAreRaisedAsBusy) {
    for (const char* busy :
         {"0x80040408", "0x8004040A", "0x80040410", "0x80040414", "0x8004041B", "0x80040422", "0x80040424"}) {
        int calls = 0;
        std::vector<std::unique_ptr<ProcessorRoute>> routes;
        routes.push_back(std::make_unique<FixedRoute>(Frame{"error", "Try again later.", busy}, calls));
        ComRequestProcessor processor(std::move(routes));
        EXPECT_THROW(
            processor.OpenConnection2(QString(), QStringLiteral("test"), ConnectionPreference::Local),
            ProcessorBusy)
            << busy;
    }
    for (const char* other : {"0x80040416", "0x80040423", "0x80040400"}) {
        int calls = 0;
        std::vector<std::unique_ptr<ProcessorRoute>> routes;
        routes.push_back(std::make_unique<FixedRoute>(Frame{"error", "No.", other}, calls));
        ComRequestProcessor processor(std::move(routes));
        try {
            processor.BeginSession(QStringLiteral("c.qbw"), 2);
            ADD_FAILURE() << other << " answered";
        } catch (const ProcessorBusy&) {
            ADD_FAILURE() << other << " taken as busy";
        } catch (const LinkError&) {
        }
    }
}
