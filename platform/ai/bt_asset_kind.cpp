#include "platform/ai/bt_asset_kind.hpp"

#include <string>

#include "platform/ai/bt_asset.hpp"
#include "platform/ai/bt_task_registry.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/content/value_reader.hpp"

namespace engine {

void RegisterBehaviourTreeKind(AssetKindRegistry& kinds, std::shared_ptr<const TaskRegistry> tasks) {
    kinds.AddCustom<BehaviourTreeAsset>([tasks](BehaviourTreeAsset& tree, const AssetReadContext& ctx) {
        const std::string& file = ctx.values.File();
        try {
            const std::string path = tree.Path();
            tree = *BehaviourTreeAsset::FromJson(ctx.doc, *tasks, file, BtVariableRule::Declared);
            tree.SetPath(path);
        } catch (const BehaviourTreeError& e) {
            ctx.values.Errors().Add(file, e.Where().empty() ? ctx.path.ToString() : e.Where(),
                                    e.Message().empty() ? e.what() : e.Message());
        }
    });
}

}  // namespace engine
