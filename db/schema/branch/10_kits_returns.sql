SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Kit sales orders and kit returns: an order's delivered quantities are
-- counted from the kit sale lines that name its lines, at every order save.
ALTER TABLE tr_jualrakitan_d ADD KEY IF NOT EXISTS ix_tr_jualrakitan_d_po (NoPO, ItemPO);
