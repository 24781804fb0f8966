/*
 * Checks what the module's parameter extension tells a host and how it takes values back: the
 * listing, text in both directions, and events sent through flush. The fixture takes the extension
 * from a live instance and keeps a separate engine beside it, whose parameter objects give the
 * expected names, types and defaults. A host value of a parameter of type double is normalised to
 * 0..1, while the other parameters use their plain values 0 and 1. Refusals are tested next to the
 * valid calls, since a host may pass ids, pointers or numbers the plug-in cannot use.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "ClapModuleFixture.h"
#include "engine/Brindlewick.h"

namespace clap_module_test {
namespace {

// Holds the extension's function table, which is called with the plug-in pointer of the base
// fixture's instance.
class ClapParamsTest : public ClapInstanceTest {
protected:
  void SetUp() override {
    ClapInstanceTest::SetUp();
    // The base SetUp has to run first, because it provides the instance asked here.
    params = instance->Params();
    ASSERT_NE(params, nullptr);
  }

  std::string Text(clap_id id, double value) {
    // The buffer starts with a text no parameter shows, so a conversion that reports success
    // without writing fails the comparison.
    char text[CLAP_NAME_SIZE] = "unchanged";
    EXPECT_TRUE(params->value_to_text(Plugin(), id, value, text, sizeof(text))) << id << " " << value;
    return text;
  }
  // Hands the result back without an expectation of its own, so that tests can use it for refusals
  // as well as for successes.
  bool ValueOf(clap_id id, const char* text, double& value) {
    return params->text_to_value(Plugin(), id, text, &value);
  }

  const clap_plugin_params_t* params = nullptr;
  Brindlewick engine{iplug::PluginCreationInfo{}}; // the same product, for its own view of the table
};

TEST_F(ClapParamsTest, ListsTheTwentySixParametersContinuousOnesNormalised) {
  // Fatal on a wrong count, because the loop below indexes the engine's table with the same 26
  // numbers.
  ASSERT_EQ(params->count(Plugin()), 26u);
  for (uint32_t i = 0; i < 26; ++i) {
    SCOPED_TRACE(i);
    const iplug::IParam& p = *engine.GetParam(static_cast<int>(i));
    clap_param_info_t info;
    // The fill keeps a field the module forgot to write from passing as zero, as the empty module
    // name, the null cookie and the minimum 0 otherwise could.
    std::memset(&info, 0x5A, sizeof(info));
    ASSERT_TRUE(params->get_info(Plugin(), i, &info));
    EXPECT_EQ(info.id, i);
    EXPECT_STREQ(info.name, p.GetName());
    EXPECT_STREQ(info.module, "");
    EXPECT_EQ(info.cookie, nullptr);
    EXPECT_TRUE(info.flags & CLAP_PARAM_IS_AUTOMATABLE);
    EXPECT_FALSE(info.flags & (CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_BYPASS));
    const bool continuous = p.Type() == iplug::IParam::kTypeDouble;
    EXPECT_EQ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, !continuous);
    EXPECT_EQ(info.min_value, 0.0);
    EXPECT_EQ(info.max_value, 1.0);
    // GetDefault(true) gives the normalised default. A stepped parameter is listed with its plain
    // default instead, so the two kinds need different calls.
    EXPECT_EQ(info.default_value, continuous ? p.GetDefault(true) : p.GetDefault());
    EXPECT_EQ(instance->Value(i), info.default_value);
  }
  // Hand-made anchors for what the loop compares against the product.
  const double speed = instance->Value(kSpeedL), hp = instance->Value(kSidechainHP),
               out = instance->Value(kOutput);
  // Speed's plain default is 25 on a scale of 0 to 100, hence 0.25; output runs from -12 to 12 dB,
  // so its 0 dB sits at 0.5.
  EXPECT_EQ(speed, 0.25);
  EXPECT_EQ(hp, 0.0);
  EXPECT_EQ(out, 0.5);
  EXPECT_EQ(instance->Value(kSoftClip), 1.0);

  clap_param_info_t info{};
  EXPECT_FALSE(params->get_info(Plugin(), 26, &info));
  EXPECT_FALSE(params->get_info(Plugin(), 0, nullptr));
  double value = 0.0;
  EXPECT_FALSE(params->get_value(Plugin(), 26, &value));
  // CLAP_INVALID_ID is the largest 32-bit number and turns into -1 when narrowed to int, so it
  // tests more than the upper bound that 26 tests.
  EXPECT_FALSE(params->get_value(Plugin(), CLAP_INVALID_ID, &value));
  EXPECT_FALSE(params->get_value(Plugin(), 0, nullptr));
}

// "on" takes a side out of the chain, so the hosts' lists call the two switches bypasses.
TEST_F(ClapParamsTest, TheSideSwitchesAreNamedAsBypasses) {
  for (auto [id, name] :
       {std::pair{kSideBypassL, "Left/Mid Bypass"}, std::pair{kSideBypassR, "Right/Side Bypass"}}) {
    clap_param_info_t info{};
    ASSERT_TRUE(params->get_info(Plugin(), static_cast<uint32_t>(id), &info));
    EXPECT_STREQ(info.name, name);
  }
}

TEST_F(ClapParamsTest, ShowsDisplayTextAndLabel) {
  struct Case {
    clap_id id;
    double value;
    const char* text;
  };
  // The sidechain filter's scale is logarithmic: halfway between 30 and 666 Hz lies sqrt(30 *
  // 666), about 141 Hz, where a linear scale would show 348. Switches round at the middle, so 0.7
  // reads "on" and 0.4 "off", and finite values outside the range are clamped before they are
  // shown.
  for (const Case& c :
       {Case{kSpeedL, 0.25, "25 %"}, Case{kPressureR, 1.0, "100 %"}, Case{kMakeupL, 0.25, "3.0 dB"},
        Case{kGRLimitR, 2.0 / 7.0, "6.0 dB"}, Case{kSidechainHP, 0.0, "30 Hz"},
        Case{kSidechainHP, 0.5, "141 Hz"}, Case{kSidechainHP, 1.0, "666 Hz"}, Case{kOutput, 0.5, "0.0 dB"},
        Case{kOutput, 0.0, "-12.0 dB"}, Case{kSoftClip, 1.0, "on"}, Case{kBypass, 0.0, "off"},
        Case{kLink, 0.7, "on"}, Case{kMidSide, 0.4, "off"}, Case{kReserved16, 0.0, "0"},
        Case{kSpeedL, -3.0, "0 %"}, Case{kSpeedL, 9.0, "100 %"}})
    EXPECT_EQ(Text(c.id, c.value), c.text) << c.id << " " << c.value;

  char text[8] = "x";
  // Unlike -3.0 or 9.0 above, NaN and infinity are refused, not clamped.
  EXPECT_FALSE(params->value_to_text(Plugin(), kSpeedL, std::nan(""), text, sizeof(text)));
  EXPECT_FALSE(params->value_to_text(Plugin(), kSpeedL, std::numeric_limits<double>::infinity(), text, 8));
  EXPECT_FALSE(params->value_to_text(Plugin(), 26, 0.5, text, sizeof(text)));
  EXPECT_FALSE(params->value_to_text(Plugin(), kSpeedL, 0.5, text, 0));
  EXPECT_FALSE(params->value_to_text(Plugin(), kSpeedL, 0.5, nullptr, 8));
  char tiny[4];
  // The whole text would be "12.0 dB"; four bytes hold three characters and the terminator, and
  // the call still counts as a success.
  ASSERT_TRUE(params->value_to_text(Plugin(), kMakeupL, 1.0, tiny, sizeof(tiny)));
  EXPECT_STREQ(tiny, "12."); // cut to the room given, still terminated
}

TEST_F(ClapParamsTest, ReadsTypedTextWithOrWithoutItsLabel) {
  struct Case {
    clap_id id;
    const char* text;
    double value;
  };
  // Numbers are read in the displayed unit and then normalised: 3.0 of 12 dB gives 0.25. A number
  // below the range, such as -5 dB of makeup, is clamped, not refused.
  for (const Case& c : {Case{kSpeedL, "25 %", 0.25}, Case{kSpeedL, "25", 0.25}, Case{kSpeedL, " 40%", 0.4},
                        Case{kMakeupL, "3.0 dB", 0.25}, Case{kMakeupL, "-5", 0.0},
                        Case{kOutput, "12 dB", 1.0}, Case{kSoftClip, "off", 0.0}, Case{kBypass, "on", 1.0},
                        Case{kReserved25, "1", 1.0}, Case{kSidechainHP, "30 Hz", 0.0}}) {
    double value = -1.0;
    ASSERT_TRUE(ValueOf(c.id, c.text, value)) << c.id << " \"" << c.text << "\"";
    EXPECT_NEAR(value, c.value, 1e-12) << c.id << " \"" << c.text << "\"";
  }
  double value = 0.0;
  // A switch with display texts takes only those, so "1" fails for kBypass although kReserved25,
  // which shows plain numbers, accepts it.
  for (const Case& c : {Case{kSpeedL, "fast", 0}, Case{kSpeedL, "", 0}, Case{kBypass, "maybe", 0},
                        Case{kBypass, "1", 0}, Case{26, "1", 0}})
    EXPECT_FALSE(ValueOf(c.id, c.text, value)) << c.id << " \"" << c.text << "\"";
  EXPECT_FALSE(params->text_to_value(Plugin(), kSpeedL, nullptr, &value));
  EXPECT_FALSE(params->text_to_value(Plugin(), kSpeedL, "25", nullptr));
}

// Text conversion works for every parameter and comes back to the same text.
TEST_F(ClapParamsTest, TextRoundTripsForEveryParameter) {
  for (clap_id id = 0; id < 26; ++id) {
    clap_param_info_t info{};
    ASSERT_TRUE(params->get_info(Plugin(), id, &info));
    const bool stepped = info.flags & CLAP_PARAM_IS_STEPPED;
    // Texts are compared and not values, because display rounds: speed at 0.013 shows "1 %", which
    // reads back as 0.01 and shows "1 %" again.
    for (double v :
         stepped ? std::vector<double>{0.0, 1.0} : std::vector<double>{0.0, 0.013, 0.25, 0.5, 0.77, 1.0}) {
      const std::string text = Text(id, v);
      double back = -1.0;
      ASSERT_TRUE(ValueOf(id, text.c_str(), back)) << id << " \"" << text << "\"";
      EXPECT_EQ(Text(id, back), text) << id;
      if (stepped) {
        EXPECT_EQ(back, v) << id;
      }
    }
  }
}

TEST_F(ClapParamsTest, FlushAppliesCoreParameterEventsAndIgnoresTheRest) {
  plughost::ClapInputEventList events;
  events.AddParamValue(kSpeedL, 0.4);
  events.AddParamValue(kBypass, 1.0);
  events.AddParamValue(kPressureL, 0.9, 0, 7); // another event space
  events.AddParamValue(99, 0.5);
  events.AddParamValue(kOutput, std::nan(""));
  events.AddParamValue(kDryWet, std::numeric_limits<double>::infinity());
  clap_event_param_value_t notAValue{};
  // The size is right for a value event, so only the type can rule this one out.
  notAValue.header = {sizeof(notAValue), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD, 0};
  notAValue.param_id = kMakeupL;
  notAValue.value = 1.0;
  events.Add(notAValue.header);
  clap_event_param_value_t cut{};
  // 16 bytes cover just the event header, so by its own size the event has no parameter id or
  // value.
  cut.header = {16, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0}; // too short to be one
  events.Add(cut.header);
  plughost::ClapOutputEventList out;
  params->flush(Plugin(), events.List(), out.List());

  EXPECT_DOUBLE_EQ(instance->Value(kSpeedL), 0.4);
  EXPECT_EQ(instance->Value(kBypass), 1.0);
  // The ignored events aimed at values other than the defaults, so finding the defaults here and
  // below shows that none of them got through.
  EXPECT_EQ(instance->Value(kPressureL), 0.0);
  EXPECT_EQ(instance->Value(kOutput), 0.5);
  EXPECT_EQ(instance->Value(kDryWet), 1.0);
  EXPECT_EQ(instance->Value(kMakeupL), 0.0);
  params->flush(Plugin(), nullptr, nullptr); // lists left out: nothing to do

  // Plain values of stepped parameters are rounded and clamped.
  instance->Set(kLink, 0.7);
  EXPECT_EQ(instance->Value(kLink), 1.0);
  instance->Set(kMidSide, 5.0);
  EXPECT_EQ(instance->Value(kMidSide), 1.0);
  // kSpeedR is continuous, so it is clamped to 0 without any rounding.
  instance->Set(kSpeedR, -2.0);
  EXPECT_EQ(instance->Value(kSpeedR), 0.0);
}

} // namespace
} // namespace clap_module_test
