SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- What the returns and payments of an invoice's own customer have settled
-- of it (tr_jual_dilunasi, views/branch), kept on the invoice by the saves
-- that change it: a payment's save and delete, a return's save and delete,
-- the invoice's own save. The receivables ageing at a cut-off takes it and
-- only the returns and payments dated or cancelled after the cut-off,
-- instead of every return and payment of the year. NULL: not counted yet
-- (an invoice stored before the figure was kept, or written by hand); the
-- loader fills those (data/30_settled.sql), the readers count them on the
-- spot. Each amount at its own rate, so eight decimals.
ALTER TABLE tr_jual_m ADD COLUMN IF NOT EXISTS Dilunasi DECIMAL(38,8) NULL DEFAULT NULL;

-- The returns and payments cancelled after a cut-off, which the ageing at
-- that cut-off still counts.
ALTER TABLE tr_retjual_m ADD KEY IF NOT EXISTS ix_tr_retjual_m_batal (TglBatal);
ALTER TABLE tr_bayarjual_m ADD KEY IF NOT EXISTS ix_tr_bayarjual_m_batal (TglBatal);
-- The invoices cancelled by a cut-off, whose settlement the ageing lists apart.
ALTER TABLE tr_jual_m ADD KEY IF NOT EXISTS ix_tr_jual_m_batal (TglBatal);
-- An invoice looked up by number and customer, as the ageing does for each
-- return and payment to find those that name no invoice of their customer.
ALTER TABLE tr_jual_m ADD KEY IF NOT EXISTS ix_tr_jual_m_mitra (NoJual, KodeCust);
