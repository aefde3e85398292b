#include "platform/ai/bt_asset_kind.hpp"

#include <string>

#include "platform/ai/bt_asset.hpp"
#include "platform/ai/bt_task_registry.hpp"
#include "platform/content/asset_kinds.hpp"

namespace engine {

void RegisterBehaviourTreeKind(AssetKindRegistry& kinds, std::shared_ptr<const TaskRegistry> tasks) {
    kinds.AddCustom<BehaviourTreeAsset>([tasks](BehaviourTreeAsset& tree, const AssetReadContext& ctx) {
        const std::string& file = ctx.File();
        try {
            const std::string path = tree.Path();
            // The document reaches this module as text: the content module keeps its parsed form to itself.
            tree = *BehaviourTreeAsset::Parse(ctx.Text(), *tasks, file, BtVariableRule::Declared);
            tree.SetPath(path);
        } catch (const BehaviourTreeError& e) {
            ctx.Errors().Add(file, e.Where().empty() ? ctx.path.ToString() : e.Where(),
                             e.Message().empty() ? e.what() : e.Message());
        }
    });
}

}  // namespace engine
