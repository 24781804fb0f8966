/*
 * Tests the module's exported surface and its factory, from the bare loaded library up to created
 * instances. The plain TEST cases load the module themselves and decide whether to call Init, so
 * they can look at the state before it. The TEST_F cases start from the fixture's initialised
 * module and its factory. ExpectDescriptor is shared by the cases that reach a descriptor, so the
 * same texts must hold after repeated init and deinit.
 */
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "ClapModuleFixture.h"

namespace clap_module_test {
namespace {

// Init is left to the caller. A fatal assertion cannot be used in a function that returns a value,
// so a failed load is only recorded here and callers must assert the pointer before using it.
std::unique_ptr<plughost::ClapModule> LoadOnly() {
  std::string error;
  auto module = plughost::ClapModule::Load(kModulePath, error);
  EXPECT_TRUE(module) << error;
  return module;
}

// get_factory returns an untyped pointer, so the cast is right only for the plug-in factory
// identifier asked for here.
const clap_plugin_factory_t* FactoryOf(const plughost::ClapModule& module) {
  return static_cast<const clap_plugin_factory_t*>(module.Entry().get_factory(CLAP_PLUGIN_FACTORY_ID));
}

TEST(ClapEntry, IsInterfaceVersionOneOneTwoWithAllThreeFunctions) {
  auto module = LoadOnly();
  ASSERT_TRUE(module);
  const clap_plugin_entry_t& entry = module->Entry();
  EXPECT_EQ(entry.clap_version.major, 1u);
  EXPECT_EQ(entry.clap_version.minor, 1u);
  EXPECT_EQ(entry.clap_version.revision, 2u);
  EXPECT_NE(entry.init, nullptr);
  EXPECT_NE(entry.deinit, nullptr);
  EXPECT_NE(entry.get_factory, nullptr);
}

TEST(ClapEntry, ExportsNothingButTheEntry) {
  // The -D option lists the dynamic symbol table and --defined-only drops the imports. The quotes
  // keep a path with blanks in one shell argument, and a stream from popen has to be closed by
  // pclose, not fclose.
  std::unique_ptr<FILE, int (*)(FILE*)> nm(popen(("nm -D --defined-only '" + kModulePath + "'").c_str(), "r"),
                                           pclose);
  ASSERT_TRUE(nm);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof(line), nm.get())) {
    std::string text(line);
    // A line such as "0000000000004010 D clap_entry" loses its newline and is then cut after its
    // last blank, leaving "clap_entry". Without a blank, rfind gives npos, npos + 1 wraps to 0,
    // and the whole line is kept.
    text.erase(text.find_last_not_of("\n") + 1);
    names.insert(text.substr(text.rfind(' ') + 1));
  }
  // If nm cannot be run the set stays empty, which fails the comparison as well.
  EXPECT_EQ(names, std::set<std::string>{"clap_entry"});
}

TEST(ClapEntry, FactoryOnlyForTheExactIdentifier) {
  auto module = LoadOnly();
  ASSERT_TRUE(module);
  ASSERT_TRUE(module->Init());
  const auto& entry = module->Entry();
  EXPECT_NE(entry.get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr);
  // Near misses in case, in blanks at either end, in length and in suffix, so a prefix match or a
  // comparison that ignores case would fail. The null is cast because a braced list needs one
  // element type.
  for (const char* id : {"CLAP.plugin-factory", "clap.Plugin-Factory", "clap.plugin-factory ",
                         " clap.plugin-factory", "clap.plugin-factor", "clap.plugin-factory/2",
                         "clap.plugin-invalidation-factory/draft0", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(entry.get_factory(id), nullptr) << (id ? id : "(null)");
}

TEST(ClapEntry, BeforeInitCountsOnePluginButHasNoDescriptorAndCreatesNothing) {
  auto module = LoadOnly();
  ASSERT_TRUE(module);
  const clap_plugin_factory_t* factory = FactoryOf(*module);
  ASSERT_NE(factory, nullptr);
  // The count does not depend on init but the descriptor does, so a descriptor can be null even at
  // an index below the count.
  EXPECT_EQ(factory->get_plugin_count(factory), 1u);
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 0), nullptr);
  plughost::ClapHost host;
  EXPECT_EQ(factory->create_plugin(factory, host.Record(), kPluginId), nullptr);
}

void ExpectDescriptor(const clap_plugin_descriptor_t* d) {
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->clap_version.major, 1u);
  EXPECT_EQ(d->clap_version.minor, 1u);
  EXPECT_EQ(d->clap_version.revision, 2u);
  uint32_t gap = 1;
  // The version's three 32-bit numbers fill bytes 0 to 11, and with 8-byte pointers id starts at
  // byte 16, which leaves bytes 12 to 15 as padding. No member names them, hence the memcpy. gap
  // starts at 1 so that a 0 can only have come from the descriptor.
  std::memcpy(&gap, reinterpret_cast<const char*>(d) + 12, 4);
  EXPECT_EQ(gap, 0u);
  EXPECT_STREQ(d->id, kPluginId);
  EXPECT_STREQ(d->name, "Brindlewick");
  EXPECT_STREQ(d->vendor, "QuillfenDSP");
  ASSERT_NE(d->url, nullptr);
  // With a start position of 0, rfind can match only at the very beginning, so this is a test for
  // the prefix.
  EXPECT_EQ(std::string(d->url).rfind("https://", 0), 0u) << d->url;
  // Empty texts, never null: hosts read them without checking.
  ASSERT_NE(d->manual_url, nullptr);
  EXPECT_STREQ(d->manual_url, "");
  ASSERT_NE(d->support_url, nullptr);
  EXPECT_STREQ(d->support_url, "");
  ASSERT_NE(d->description, nullptr);
  EXPECT_STREQ(d->description, "");
  EXPECT_STREQ(d->version, "1.0.0");
  ASSERT_NE(d->features, nullptr);
  // The module's own text first, then the category hosts file effects under; nothing else.
  EXPECT_STREQ(d->features[0], "audio_effect");
  EXPECT_STREQ(d->features[1], "audio-effect");
  // The feature list has no count; the null pointer ends it.
  EXPECT_EQ(d->features[2], nullptr);
}

TEST_F(ClapModuleTest, DescriptorCarriesEveryFieldAndOnlyIndexZeroHasOne) {
  EXPECT_EQ(factory->get_plugin_count(factory), 1u);
  ExpectDescriptor(factory->get_plugin_descriptor(factory, 0));
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
  // Index 1 is the first past the end. UINT32_MAX would turn into -1 in a signed comparison and
  // slip under an upper bound.
  EXPECT_EQ(factory->get_plugin_descriptor(factory, UINT32_MAX), nullptr);
}

TEST_F(ClapModuleTest, CreatesOnlyForTheExactPluginIdentifier) {
  plughost::ClapHost host;
  for (const char* id :
       {"com.quillfendsp.brindlewick", "COM.QUILLFENDSP.BRINDLEWICK", "com.QuillfenDSP.Brindlewic",
        "com.QuillfenDSP.Brindlewick2", "com.QuillfenDSP.Brindlewick ", "com.QuillfenDSP",
        "test.plughost.gain", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(factory->create_plugin(factory, host.Record(), id), nullptr) << (id ? id : "(null)");

  const clap_plugin_t* plugin = factory->create_plugin(factory, host.Record(), kPluginId);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->desc, factory->get_plugin_descriptor(factory, 0));
  EXPECT_NE(plugin->plugin_data, nullptr);
  // The functions have different signatures, so they are cast to one pointer type to fit in a
  // single list.
  for (auto fn :
       {reinterpret_cast<const void*>(plugin->init), reinterpret_cast<const void*>(plugin->destroy),
        reinterpret_cast<const void*>(plugin->activate), reinterpret_cast<const void*>(plugin->deactivate),
        reinterpret_cast<const void*>(plugin->start_processing),
        reinterpret_cast<const void*>(plugin->stop_processing), reinterpret_cast<const void*>(plugin->reset),
        reinterpret_cast<const void*>(plugin->process), reinterpret_cast<const void*>(plugin->get_extension),
        reinterpret_cast<const void*>(plugin->on_main_thread)})
    EXPECT_NE(fn, nullptr);
  // Hosts must not be called before the instance's init.
  EXPECT_EQ(host.CallbackRequests(), 0);
  // The caller owns the instance from create_plugin on, so it is destroyed by hand even though
  // init never ran.
  plugin->destroy(plugin);
}

TEST_F(ClapModuleTest, RefusesAMissingOrIncompatibleHost) {
  EXPECT_EQ(factory->create_plugin(factory, nullptr, kPluginId), nullptr);
  plughost::ClapHost host;
  // A copy of a working record with only the version lowered, so nothing else can explain the
  // refusal. CLAP counts versions from major 1 up as compatible.
  clap_host_t old = *host.Record();
  old.clap_version = {0, 9, 0};
  EXPECT_EQ(factory->create_plugin(factory, &old, kPluginId), nullptr);
}

TEST_F(ClapModuleTest, DeinitThenInitGivesTheSameDescriptorAndCreatesAgain) {
  // The factory pointer fetched earlier is used across the deinit and the new init without being
  // asked for again.
  module->Deinit();
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 0), nullptr);
  plughost::ClapHost host;
  EXPECT_EQ(factory->create_plugin(factory, host.Record(), kPluginId), nullptr);
  ASSERT_TRUE(module->Init());
  ExpectDescriptor(factory->get_plugin_descriptor(factory, 0));
  ClapInstance instance(factory);
  EXPECT_NE(instance.plugin, nullptr);
}

// A host that re-initialises or deinitialises the module while instances live must not pull the
// descriptor from under them.
TEST_F(ClapModuleTest, DescriptorOutlivesRepeatedInitAndDeinitWhileInstancesLive) {
  ClapInstance instance(factory);
  ASSERT_NE(instance.plugin, nullptr);
  // The address is kept instead of fetched again, so the checks below read the very memory the
  // instance was given. The last comparison shows that the factory hands out that same address
  // after the new init.
  const clap_plugin_descriptor_t* desc = instance.plugin->desc;
  EXPECT_TRUE(module->Entry().init(kModulePath.c_str())); // a second init without deinit
  ExpectDescriptor(desc);
  module->Deinit();
  ExpectDescriptor(desc);
  ASSERT_TRUE(module->Init());
  ExpectDescriptor(desc);
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 0), desc);
  ASSERT_TRUE(instance.Start());
  instance.Stop();
}

TEST(ClapEntry, InitAcceptsANullPath) {
  auto module = LoadOnly();
  ASSERT_TRUE(module);
  // Called straight on the entry so that the null path reaches init as it is, and paired with a
  // deinit of its own.
  EXPECT_TRUE(module->Entry().init(nullptr));
  module->Entry().deinit();
}

} // namespace
} // namespace clap_module_test
