#include "editing/DropActions.h"

#include "editing/ModeActions.h"
#include "editing/Moves.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/Rebuild.h"

namespace editing {
namespace {

store::BookmarkNode& GroupOf(store::BookmarkNode& node) {
    return node.Parent() != nullptr ? *node.Parent() : node;
}

int RowOf(const store::BookmarkTree& tree, const store::BookmarkNode& node) {
    return tree.IndexOf(node).row();
}

} // namespace

bool GroupTakesAnotherUrl(const store::BookmarkNode& target) {
    const store::BookmarkNode& group = target.Parent() != nullptr ? *target.Parent() : target;
    return static_cast<int>(group.Children().size()) < store::MaxNumber;
}

bool AddDroppedLink(store::BookmarkTree& tree, store::BookmarkNode& target,
                    const DroppedLink& link) {
    store::BookmarkNode& group = GroupOf(target);
    const auto urlsBefore = group.Children().size();
    const store::BookmarkId groupId = group.Id();
    // Add URL adds to the selected group.
    tree.Select(group);
    AddUrlAction(tree, NameOfDroppedLink(link), link.url);
    const store::BookmarkNode* after = tree.Find(groupId);
    return after != nullptr && after->Children().size() > urlsBefore;
}

bool MoveDraggedUrl(store::BookmarkTree& tree, store::BookmarkId dragged,
                    store::BookmarkNode& target) {
    store::BookmarkNode* url = tree.Find(dragged);
    if (url == nullptr || url->Parent() == nullptr || url == &target)
        return false;
    store::BookmarkNode& group = GroupOf(target);
    if (url->Parent() == &group) {
        if (target.Parent() == nullptr)
            return false;
        tree.Select(*url);
        const int steps = RowOf(tree, target) - RowOf(tree, *url);
        for (int step = 0; step < std::abs(steps); ++step)
            steps < 0 ? MoveUp(tree) : MoveDown(tree);
        return steps != 0;
    }
    if (!GroupTakesAnotherUrl(group))
        return false;
    const QString text = url->Text();
    const store::BookmarkId groupId = group.Id();
    tree.Remove(url->Index());
    store::BookmarkNode* newGroup = tree.Find(groupId);
    const int urls = static_cast<int>(newGroup->Children().size());
    tree.AddChild(newGroup->Key(), store::UrlKey(newGroup->Key(), urls + 1), text, dragged);
    store::RenumberTree(tree);
    newGroup = tree.Find(groupId);
    tree.SetExpanded(*newGroup, true);
    if (store::BookmarkNode* moved = tree.Find(dragged))
        tree.Select(*moved);
    return true;
}

} // namespace editing
