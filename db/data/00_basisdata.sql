SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The shared database this branch was loaded with (scripts/db-load sets
-- @velmora_shared); read by the routines through tb_basisdata.
INSERT INTO tb_basisdata (Peran, NamaDatabase)
SELECT 'shared', @velmora_shared FROM DUAL WHERE IFNULL(@velmora_shared, '') <> ''
ON DUPLICATE KEY UPDATE NamaDatabase = VALUES(NamaDatabase);

-- The consolidation database (scripts/db-load sets @velmora_consolidation),
-- which the branch's ProsesNeraca* routines call.
INSERT INTO tb_basisdata (Peran, NamaDatabase)
SELECT 'konsolidasi', @velmora_consolidation FROM DUAL WHERE IFNULL(@velmora_consolidation, '') <> ''
ON DUPLICATE KEY UPDATE NamaDatabase = VALUES(NamaDatabase);

-- The values of the shared database's toll receipts, which
-- GetSisaBeliMaklon reads in the branch (routines/branch/43_toll_payable.sql).
CALL mtr_SalinBeliMaklon(NULL);
