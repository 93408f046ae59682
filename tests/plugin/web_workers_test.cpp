// The web features' workers: one per page at a time, the busy message, the pause with the wait
// cursor, the completion messages, the usage survey after a page that opened, a worker whose
// message was lost with the page window, and a page destroyed while its worker runs.
#include <future>
#include <thread>

#include "action_page.h"

namespace action_test {
namespace {

const std::string kBusy = std::string(kUsbQueue) + ": Information retreival in progress.";

class WebWorkers : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        install_usage_service();
        offer("USAGETALLY|ASSISTLINE");
    }
    void TearDown() override {
        component().release();
        ActionTest::TearDown();
    }
};

TEST_F(WebWorkers, SecondPressWhileAWorkerRunsIsBusy) {
    open_page();
    component().hold();
    press("USAGETALLY");
    ASSERT_TRUE(component().wait_for_held(1));
    press("USAGETALLY");
    press("ASSISTLINE");
    EXPECT_EQ(messages(), (std::vector<std::string>{kBusy, kBusy}));

    component().release();
    finish_workers();
    EXPECT_EQ(page.usage_worker(), nullptr);
    EXPECT_EQ(openings(), std::vector<std::string>{"page UsageTally.html"});

    // Joined: the next press starts a worker again.
    press("ASSISTLINE");
    finish_workers();
    EXPECT_EQ(openings(), (std::vector<std::string>{"page UsageTally.html", "page ASLN.html"}));
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(WebWorkers, StartPausesThreeSecondsWithTheWaitCursor) {
    open_page();
    const auto before = machine::current().virtual_clock()->now_ms();
    const std::size_t cursors = user().cursors().size();
    press("ASSISTLINE");
    finish_workers();
    const auto shown = user().cursors();
    ASSERT_EQ(shown.size(), cursors + 2);
    EXPECT_EQ(shown[cursors].cursor, "wait");
    EXPECT_EQ(shown[cursors + 1].time_ms - shown[cursors].time_ms, 3000u);
    EXPECT_NE(shown[cursors + 1].cursor, "wait");
    EXPECT_GE(machine::current().virtual_clock()->now_ms() - before, 3000u);
}

TEST_F(WebWorkers, SurveyFollowsOnlyAUsagePageThatOpened) {
    open_page();
    struct Run {
        sim::UsageDataFailure failure;
        bool survey;
    };
    const Run runs[] = {{sim::UsageDataFailure::none, true},
                        {sim::UsageDataFailure::request, false},
                        {sim::UsageDataFailure::none, true},
                        {sim::UsageDataFailure::empty, false}};
    for (const Run& run : runs) {
        tool_calls().clear();
        component().set_failure(run.failure);
        press("USAGETALLY");
        finish_workers();
        EXPECT_EQ(tool_calls(), run.survey ? std::vector<std::string>{"survey USAGETALLY"}
                                           : std::vector<std::string>{});
        EXPECT_FALSE(g_bShowUsageSurvey);
    }
    EXPECT_STREQ(g_ThreadFeature.key, "USAGETALLY");

    // The support page is never followed by the survey.
    tool_calls().clear();
    component().set_failure(sim::UsageDataFailure::none);
    press("ASSISTLINE");
    finish_workers();
    EXPECT_TRUE(tool_calls().empty());
}

TEST_F(WebWorkers, CompletionMessageWithoutAWorkerOfThePageDoesNothing) {
    open_page();
    g_bShowUsageSurvey = true;
    SendMessageA(page.GetSafeHwnd(), WM_USAGEPAGE_DONE, 1, 0);
    SendMessageA(page.GetSafeHwnd(), WM_SUPPORTPAGE_DONE, 1, 0);
    EXPECT_TRUE(tool_calls().empty());
    g_bShowUsageSurvey = false;
}

TEST_F(WebWorkers, AnotherPagesCompletionLeavesTheRunningWorkerOfThisPageAlone) {
    open_page();
    component().hold();
    press("USAGETALLY");
    ASSERT_TRUE(component().wait_for_held(1));
    // A second page, of another plug-in instance, is told that its worker ended: it has none.
    ActionPage other(&host, "Information");
    EXPECT_EQ(other.OnUsagePageDone(1, 0), 0);
    EXPECT_EQ(other.OnSupportPageDone(1, 0), 0);
    EXPECT_TRUE(tool_calls().empty());
    EXPECT_NE(page.usage_worker(), nullptr);

    component().release();
    finish_workers();
    EXPECT_EQ(page.usage_worker(), nullptr);
    EXPECT_EQ(tool_calls(), std::vector<std::string>{"survey USAGETALLY"});
    EXPECT_EQ(openings(), std::vector<std::string>{"page UsageTally.html"});
}

TEST_F(WebWorkers, WorkerWhoseMessageWasLostWithTheWindowIsReapedAtTheNextPress) {
    open_page();
    component().hold();
    press("USAGETALLY");
    ASSERT_TRUE(component().wait_for_held(1));
    // The sheet destroys the page window; the worker's message will find no window.
    close_page();
    component().release();
    WaitForSingleObject(page.usage_worker(), INFINITE);
    pump();
    ASSERT_NE(page.usage_worker(), nullptr);

    open_page();
    press("ASSISTLINE");
    finish_workers();
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(tool_calls().empty());
    EXPECT_EQ(openings(), (std::vector<std::string>{"page UsageTally.html", "page ASLN.html"}));
    EXPECT_EQ(page.usage_worker(), nullptr);
    EXPECT_EQ(page.support_worker(), nullptr);
}

// A page that says when its destruction begins, before the page's own destructor runs.
class WatchedPage : public ActionPage {
public:
    using ActionPage::ActionPage;
    ~WatchedPage() override { destroying.set_value(); }
    std::promise<void> destroying;
};

TEST_F(WebWorkers, DestroyingThePageWaitsForItsWorker) {
    auto watched = std::make_unique<WatchedPage>(&host, "Information");
    open_page(*watched);
    component().hold();
    press_on(*watched, "USAGETALLY");
    ASSERT_TRUE(component().wait_for_held(1));
    close_page();

    std::thread releaser([started = watched->destroying.get_future()]() mutable {
        started.wait();
        component().release();
    });
    watched.reset();
    // The worker ran to its end before the page was gone: its page was opened.
    EXPECT_EQ(openings(), std::vector<std::string>{"page UsageTally.html"});
    releaser.join();
}

}  // namespace
}  // namespace action_test
