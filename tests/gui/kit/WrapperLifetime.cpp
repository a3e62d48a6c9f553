/*
 * Records which GObjects behind a wrapper get freed. Each watched object carries a Watched record
 * as object data, and that data's destroy notify, OnFreed, clears the record's pointer. Freed and
 * Alive split the recorded type names by that pointer.
 */
#include "gui/kit/WrapperLifetime.h"

#include "gui/widgets/xWidget.h"

#include <algorithm>

namespace orvgui {

namespace {

// The object data key whose release tells a watcher its object was freed.
GQuark WatchQuark()
{
    static const GQuark s_quark = g_quark_from_static_string("orvgui-wrapper-objects");
    return s_quark;
}

}  // namespace

WrapperObjects::WrapperObjects(xWidget* pWrapper, std::vector<GObject*> extra)
{
    std::vector<GObject*> objects = std::move(extra);
    if (pWrapper != nullptr) {
        // The wrapper's two objects go first, so they lead the Freed and Alive lists.
        objects.insert(objects.begin(), {G_OBJECT(pWrapper->GetGtkWidget()), G_OBJECT(pWrapper->GetWidget())});
    }
    for (GObject* pObject : objects) {
        // Nulls and repeats are skipped, so each object gets at most one record and one notify
        // from this watcher.
        if (pObject == nullptr ||
            std::any_of(m_watched.begin(), m_watched.end(), [&](const Watched* w) { return w->pObject == pObject; })) {
            continue;
        }
        // The type name is copied now because it cannot be read from the object once the object is
        // freed.
        Watched* pWatched = new Watched{pObject, G_OBJECT_TYPE_NAME(pObject)};
        // Object data is released when the object is freed, not when GTK destroys it.
        g_object_set_qdata_full(pObject, WatchQuark(), pWatched, &WrapperObjects::OnFreed);
        m_watched.push_back(pWatched);
    }
}

WrapperObjects::~WrapperObjects()
{
    for (Watched* pWatched : m_watched) {
        if (pWatched->pObject != nullptr) {
            // Stealing removes the data without running OnFreed, which would otherwise later write
            // into the record deleted on the next line.
            g_object_steal_qdata(pWatched->pObject, WatchQuark());
        }
        delete pWatched;
    }
}

void WrapperObjects::OnFreed(gpointer pData)
{
    static_cast<Watched*>(pData)->pObject = nullptr;
}

std::vector<std::string> WrapperObjects::Freed() const
{
    std::vector<std::string> names;
    for (const Watched* pWatched : m_watched) {
        if (pWatched->pObject == nullptr) {
            names.push_back(pWatched->type);
        }
    }
    return names;
}

std::vector<std::string> WrapperObjects::Alive() const
{
    std::vector<std::string> names;
    for (const Watched* pWatched : m_watched) {
        if (pWatched->pObject != nullptr) {
            names.push_back(pWatched->type);
        }
    }
    return names;
}

}  // namespace orvgui
