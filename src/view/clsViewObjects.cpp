#include "clsViewObjects.h"

#include "View.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "project/Form.h"
#include "project/Forms.h"

const automation::ClassInfo &clsViewObjects::staticClassInfo()
{
    using C = clsViewObjects;
    static const auto info = automation::ClassBuilder<C>(QStringLiteral("clsViewObjects"))
                                 .field(QStringLiteral("ID"), &C::ID)
                                 .method(QStringLiteral("Item"), &C::pendingMethod)
                                 .asDefault()
                                 .property(QStringLiteral("Count"), &C::Count)
                                 .method(QStringLiteral("Add"), &C::pendingMethod)
                                 .method(QStringLiteral("Delete"), &C::pendingMethod)
                                 .method(QStringLiteral("Has"), &C::pendingMethod)
                                 .build();
    return info;
}

clsViewObjects::clsViewObjects(const QString &formId)
    : ID(formId.isEmpty() ? Globals::App().Forms()->CurId : formId)
{
}

automation::Variant clsViewObjects::pendingMethod(automation::Args)
{
    throw automation::Error::standard(445);
}

int32_t clsViewObjects::Count() const
{
    auto form = Globals::App().Forms()->Item(automation::Variant(ID));
    if (!form)
        throw automation::Error::standard(automation::ErrObjectVariableNotSet);
    return modCommonFunctions::ObjCount(*form->View()->Grid());
}
