// The walks the page managers (the tab and the list page managers) run over
// their pages: each visits every page and calls one of its slots. A walk's
// End answers 1: a page's slot reports nothing back.
#pragma once

#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/dialog/inputset.h"

class PageIter : public kelIter {
  public:
    bool Visit(void* item, void*) override {
        if (item != nullptr)
            Call(static_cast<kelCtlPage*>(item));
        return true;
    }
    virtual void Call(kelCtlPage* page) = 0;
};

class _RestoreIter : public PageIter {
    void Call(kelCtlPage* page) override { page->Restore(); }
};

class _SaveIter : public PageIter {
    void Call(kelCtlPage* page) override { page->Save(); }
};

class _RevertIter : public PageIter {
    void Call(kelCtlPage* page) override { page->Revert(); }
};

class _FactoryIter : public PageIter {
    void Call(kelCtlPage* page) override { page->Factory(); }
};
