/*
 * Covers fetching remote configuration and reading named variables from a store. The component
 * never touches the network here: its two hooks note each address and body they are given and
 * answer at once with a result the test has set, so the outcome can be checked as soon as
 * FetchConfiguration returns. The variables are tested apart from the component, with updates
 * written straight to their store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdk/dynamic_variable.hpp"
#include "platform/sdk/remote_config_component.hpp"

using namespace engine;

namespace {

struct Recorder {
    std::vector<std::string> fetched;
    std::vector<std::string> extracted;
    // The component takes this code for a success and passes the message on to be read. The
    // failure test changes both fields between two fetches.
    std::int32_t code = -1;
    std::string message = "{}";

    // Both hooks hold a pointer to this recorder, so it must outlive the component and stay where
    // it is.
    RemoteConfigHooks Hooks() {
        return {[this](const std::string& url, const RemoteConfigHooks::Deliver& deliver) {
                    fetched.push_back(url);
                    deliver(code, message);
                },
                [this](const std::string& body) {
                    extracted.push_back(body);
                    // Numbered by extraction, so reading a second body would show up as "id-2".
                    return std::string("id-") + std::to_string(extracted.size());
                }};
    }
};

}  // namespace

TEST(RemoteConfigComponent, BuildsEncodedAddressesForBothConfigurations) {
    SdkLog log([](SdkLogLevel, std::string_view) {});
    Recorder rec;
    RemoteConfigComponent component(
        {"https://cfg.example.net/", "com.studio.arena", "3f2a-11 ?&#", "Arena/1.0 é"}, rec.Hooks(), log);
    // The base address ends in a slash and the result still has just one before the path. Values
    // are encoded byte by byte: a space gives %20 and é, two bytes in UTF-8, gives %C3%A9, while
    // dots and hyphens stay.
    EXPECT_EQ(component.RequestAddress(RemoteConfigKind::FirstLaunch),
              "https://cfg.example.net/vnappfirsttime?cv=V2&ai=com.studio.arena&di=3f2a-11%20%3F%26%23"
              "&ua=Arena%2F1.0%20%C3%A9&sv=2.2.0");
    EXPECT_TRUE(component.RequestAddress(RemoteConfigKind::EveryLaunch)
                    .starts_with("https://cfg.example.net/vnappeverytime?cv=V2&ai="));
}

TEST(RemoteConfigComponent, KeepsTheIdOfSuccessfulFetchesOnly) {
    std::vector<std::string> warnings;
    SdkLog log([&](SdkLogLevel level, std::string_view text) {
        if (level == SdkLogLevel::Warning) warnings.emplace_back(text);
    });
    Recorder rec;
    RemoteConfigComponent component({"http://127.0.0.1:1", "a", "d", "u"}, rec.Hooks(), log);
    EXPECT_EQ(component.ConfigurationId(), "");

    ASSERT_TRUE(component.FetchConfiguration(RemoteConfigKind::FirstLaunch));
    EXPECT_EQ(rec.extracted, std::vector<std::string>{"{}"});
    EXPECT_EQ(component.ConfigurationId(), "id-1");

    rec.code = 0;
    rec.message = "NETWORK_ERROR";
    // True means that a request was made, not that it succeeded: this fetch fails and still
    // returns true.
    ASSERT_TRUE(component.FetchConfiguration(RemoteConfigKind::EveryLaunch));
    EXPECT_EQ(rec.extracted.size(), 1u);  // a failure body is never read as configuration
    // A failure leaves the id of the last good fetch in place.
    EXPECT_EQ(component.ConfigurationId(), "id-1");
    EXPECT_EQ(component.LastErrorCode(), 0);
    // The successful fetch before it gave no warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Remote configuration: fetch failed with code 0: NETWORK_ERROR");
}

TEST(RemoteConfigComponent, MakesNoRequestWithoutAUsableBaseAddress) {
    std::vector<std::string> errors;
    SdkLog log([&](SdkLogLevel level, std::string_view text) {
        if (level == SdkLogLevel::Error) errors.emplace_back(text);
    });
    Recorder rec;
    RemoteConfigComponent unset({}, rec.Hooks(), log);
    EXPECT_FALSE(unset.FetchConfiguration(RemoteConfigKind::FirstLaunch));
    EXPECT_EQ(unset.RequestAddress(RemoteConfigKind::FirstLaunch), "");
    EXPECT_TRUE(errors.empty());  // the default: quietly off

    // An address without a scheme is a mistake rather than a choice, so it is reported, with the
    // address quoted.
    RemoteConfigComponent wrong({"cfg.example.net", "a", "d", "u"}, rec.Hooks(), log);
    EXPECT_FALSE(wrong.FetchConfiguration(RemoteConfigKind::FirstLaunch));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"cfg.example.net\""), std::string::npos);

    // The address is usable but there are no hooks to carry out a request, which counts as the
    // second error.
    RemoteConfigComponent unwired({"https://cfg.example.net", "a", "d", "u"}, {}, log);
    EXPECT_FALSE(unwired.FetchConfiguration(RemoteConfigKind::FirstLaunch));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(rec.fetched.empty());
}

TEST(DynamicVariable, ReadsTheStoreByNameAndTypeWithItsDefaultUntilUpdated) {
    RemoteConfigStore store;
    DynamicVariable<std::int64_t> lives(store, "I_LIVES", 3);
    DynamicVariable<std::string> title(store, "S_TITLE", "Arena");
    EXPECT_EQ(lives.Value(), 3);
    EXPECT_FALSE(lives.IsOverridden());

    DynamicVariable<std::int64_t>::Update(store, "I_LIVES", 5);
    DynamicVariable<std::string>::Update(store, "S_TITLE", "Arena+");
    DynamicVariable<bool>::Update(store, "I_LIVES", true);       // same name, other type: a separate value
    DynamicVariable<std::int64_t>::Update(store, "I_LIVES", 6);  // the latest update wins
    EXPECT_EQ(lives.Value(), 6);
    EXPECT_EQ(title.Value(), "Arena+");
    // The integer and the boolean under I_LIVES, and S_TITLE. The second integer update replaced
    // the first.
    EXPECT_EQ(store.Size(), 3u);

    store.Clear();
    // A variable looks in the store on each read, so clearing the store brings its default back
    // without touching the variable.
    EXPECT_EQ(lives.Value(), 3);
}
