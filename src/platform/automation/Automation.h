#pragma once

// The automation layer: Variants with Visual Basic semantics, objects found
// and called by member name, collections, errors and type information.
//
// How a class becomes script-visible (details in docs/automation.md):
//   1. derive from automation::Object and put VELMO_AUTOMATION_OBJECT in the class;
//   2. in its .cpp define staticClassInfo() returning, once, a
//      ClassBuilder<Cls>("Cls").method<&Cls::M>("M").property<&Cls::P>("P")
//          .field<&Cls::F>("F").build();
//   3. mark the default member with .asDefault(), a For Each source with .enumerator<&Cls::E>("E");
//   4. hand it to a script as automation::Variant(automation::makeRef<Cls>(...));
//   5. add Cls::staticClassInfo() to its TypeLibrary for completion lists.
// A QObject becomes script-visible without a declaration via QObjectAdapter::wrap().

#include "automation/ClassBuilder.h"
#include "automation/Collection.h"
#include "automation/Dispatch.h"
#include "automation/Enumerator.h"
#include "automation/Error.h"
#include "automation/QObjectAdapter.h"
#include "automation/TypeLibrary.h"
#include "automation/Variant.h"
#include "automation/VariantArray.h"
#include "automation/VariantOps.h"
#include "automation/WeakRef.h"
