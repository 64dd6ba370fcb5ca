#pragma once
// The program keeps one object per window and shows that object again at
// each opening; its public members, and whatever else the object holds, live
// on from one opening to the next. A test opens a window the same way: the
// object of the earlier openings, closed first when it is still open or
// loaded (as its close box would close it), never released in between, so that state
// carried from one opening to the next shows.

namespace testsupport {

template <class T>
T& reopened()
{
    T& f = T::instance();
    if (f.isVisible() || f.isLoaded())
        f.Unload();
    return f;
}

} // namespace testsupport
