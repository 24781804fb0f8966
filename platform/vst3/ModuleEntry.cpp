#include "vst3/ModuleEntry.h"

#include <new>

namespace Steinberg {

IPluginFactory* ShareModuleFactory(CPluginFactory*& live, const PFactoryInfo& info,
                                   const PClassInfo2& (*classInfo)(), CPluginFactory::CreateFunction create) {
  if (live) {
    live->addRef();
    return live;
  }
  auto* factory = new (std::nothrow) CPluginFactory(info);
  if (!factory)
    return nullptr;
  factory->setOwnerSlot(&live);
  live = factory;
  // A class that cannot be registered leaves a factory that lists none; it is not tried again
  // while this factory lives.
  factory->registerClass(classInfo(), create, nullptr);
  return factory;
}

void CopyField(char8* field, size_t fieldSize, const char8* text) {
  size_t i = 0;
  for (; text && i < fieldSize && text[i]; ++i)
    field[i] = text[i];
  for (; i < fieldSize; ++i)
    field[i] = 0;
}

} // namespace Steinberg
