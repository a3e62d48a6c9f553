// Watching the GTK objects a wrapper reaches until they are freed: a wrapper holds a reference on
// each of them, so none may be freed before the wrapper is deleted, whatever became of its window.
// A wrapper that reads an object it does not hold reads freed memory once a modal dialog has
// destroyed its window, a fault the address sanitizer does not see inside GObject.
// (Finalization is watched through object data released when the object is freed: GObject weak
// references fire already when GTK destroys a widget, long before it is freed.)
#pragma once

#include <gtk/gtk.h>
#include <string>
#include <vector>

class xWidget;

namespace orvgui {

class WrapperObjects {
public:
    // Watches the wrapper's own widget and the widget that stands for it (xWidget::GetWidget),
    // plus any further objects given. One watcher per object at a time.
    explicit WrapperObjects(xWidget* pWrapper, std::vector<GObject*> extra = {});
    ~WrapperObjects();

    WrapperObjects(const WrapperObjects&) = delete;
    WrapperObjects& operator=(const WrapperObjects&) = delete;

    // The type names of the watched objects already freed, empty when all are alive.
    std::vector<std::string> Freed() const;
    // The type names of the watched objects still alive, empty when all were freed.
    std::vector<std::string> Alive() const;

private:
    struct Watched {
        GObject* pObject;  // NULL once freed
        std::string type;
    };
    static void OnFreed(gpointer pData);
    std::vector<Watched*> m_watched;
};

}  // namespace orvgui
