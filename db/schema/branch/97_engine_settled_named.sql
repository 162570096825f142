SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Whether a payment's allocation (the customer of its payment) and a return
-- (its own customer) name an invoice of that customer: by number, and by
-- code unless they leave the code empty, whatever the dates and
-- cancellations (tr_jual_dilunasi counts exactly these rows). 1: it does,
-- 0: it does not, NULL: not counted yet. Kept by the saves that can change
-- it (mtr_HitungDilunasi for the rows naming a number, the payment's save
-- for its own allocations), so that the receivables ageing reads only the
-- rows that name no invoice of their customer (0 or NULL, looked up again
-- one by one) instead of every allocation and return of the year.
ALTER TABLE tr_scrbayarjual ADD COLUMN IF NOT EXISTS NotaSendiri TINYINT NULL DEFAULT NULL;
ALTER TABLE tr_retjual_m ADD COLUMN IF NOT EXISTS NotaSendiri TINYINT NULL DEFAULT NULL;
ALTER TABLE tr_scrbayarjual ADD KEY IF NOT EXISTS ix_tr_scrbayarjual_notasendiri (NotaSendiri);
ALTER TABLE tr_retjual_m ADD KEY IF NOT EXISTS ix_tr_retjual_m_notasendiri (NotaSendiri);
